#pragma once

#include "history/HistoryLocation.h"
#include "history/KeptRun.h"

#include <QDateTime>
#include <functional>
#include <memory>

class Clock;
class HistoryStore;

// The history the windows share for the whole run: the store of kept runs and draws,
// made at its first use for the place `locate` gives then (start-up fixes App_Path
// before any window asks). The main window has it prepared once it shows, so that
// neither start-up nor a run nor the history window pays for opening the file.
class RunHistory {
public:
    using Locate = std::function<HistoryLocation()>;

    explicit RunHistory(Locate locate);
    ~RunHistory();
    RunHistory(const RunHistory&) = delete;
    RunHistory& operator=(const RunHistory&) = delete;

    HistoryStore& store();
    // Makes the store ready (HistoryStore::prepare) at a moment when nothing waits on it:
    // after the main window shows, outside any run.
    void prepare();

    // The local date and time of the clock, to the second, as a kept run carries it.
    static QDateTime nowFrom(const Clock& clock);

private:
    Locate m_locate;
    std::unique_ptr<HistoryStore> m_store;
};
