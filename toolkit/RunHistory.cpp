/*
 * Builds the shared history store on first use and turns a clock reading into a whole-second
 * QDateTime.
 */
#include "toolkit/RunHistory.h"

#include "base/Clock.h"
#include "history/HistoryStore.h"

#include <algorithm>
#include <cmath>

RunHistory::RunHistory(Locate locate) : m_locate(std::move(locate)) {}

RunHistory::~RunHistory() = default;

HistoryStore& RunHistory::store()
{
    if (!m_store)
        m_store = std::make_unique<HistoryStore>(m_locate());
    return *m_store;
}

void RunHistory::prepare()
{
    store().prepare();
}

QDateTime RunHistory::nowFrom(const Clock& clock)
{
    const Ymd today = clock.TodayYmd();
    constexpr int kSecondsPerDay = 24 * 60 * 60;
    // Fractions are dropped, so 86399.7 gives 23:59:59; without the clamp, 86400 would wrap to
    // 00:00:00 of the same day.
    const int seconds = std::clamp(static_cast<int>(std::floor(clock.SecondsOfDay())), 0, kSecondsPerDay - 1);
    return QDateTime(QDate(today.year, today.month, today.day), QTime(0, 0).addSecs(seconds));
}
