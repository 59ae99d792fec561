#include "history/HistoryStore.h"

class HistoryStore::Impl {
public:
    HistoryLocation location;
    HistoryFault lastFault;
    Access access = Access::ReadWrite;
};

HistoryStore::HistoryStore(HistoryLocation location) : m_impl(std::make_unique<Impl>())
{
    m_impl->location = std::move(location);
}

HistoryStore::~HistoryStore() = default;

const QString& HistoryStore::filePath() const { return m_impl->location.filePath; }
HistoryStore::Access HistoryStore::access() const { return m_impl->access; }
HistoryStatus HistoryStore::open() { return {}; }
HistoryStatus HistoryStore::keepRun(const KeptRun&) { return {}; }
HistoryStatus HistoryStore::deleteRuns(const QList<qint64>&) { return {}; }
HistoryStatus HistoryStore::clearRuns() { return {}; }
int HistoryStore::runCount() { return 0; }
QList<KeptRun> HistoryStore::fetchRuns(int, int, RunColumn, Qt::SortOrder) { return {}; }
std::optional<KeptRun> HistoryStore::run(qint64) { return std::nullopt; }
QList<Draw> HistoryStore::draws() { return {}; }
HistoryStatus HistoryStore::addDraw(const Draw&) { return {}; }
HistoryStatus HistoryStore::addDraws(const QList<Draw>&) { return {}; }
HistoryStatus HistoryStore::updateDraw(const Draw&) { return {}; }
HistoryStatus HistoryStore::deleteDraw(qint64) { return {}; }
RunCheck HistoryStore::check(const KeptRun& run) { return PrizeRule::check(run, std::nullopt); }
NumberFrequency HistoryStore::frequency() { return {}; }
const HistoryFault& HistoryStore::lastFault() const { return m_impl->lastFault; }
