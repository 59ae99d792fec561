#pragma once

#include "history/Draw.h"
#include "history/HistoryFault.h"
#include "history/HistoryLocation.h"
#include "history/KeptRun.h"
#include "history/NumberFrequency.h"
#include "history/PrizeTier.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

// The history of kept runs and entered draws, in one SQLite file (Qt SQL's QSQLITE
// driver), each store on a connection of its own.
//
// Nothing is made before the first write: reading a history that is not there gives
// an empty one. Each write is one transaction, made durable before it returns
// (synchronous=FULL): a run whose keepRun() returned ok is in the file whatever happens
// to the process afterwards. A file that is locked is waited for briefly (kBusyWaitMs).
//
// The file is opened at the first operation that needs it. A file that is no database,
// or fails its quick check, is moved aside under a dated name and a new history starts
// (a notice with the new place). A history of a newer schema version is read and never
// written (a notice; writes then fail with that fault).
//
// Reading for a view: runCount() and fetchRuns(offset, limit, column, order) page
// through the runs in the database's order, so a window fetches only what it shows.
// Every method runs on the thread that made the store.
//
// Opening checks the whole file (quick_check: about 10 ms for 100,000 runs), and the
// number of runs and how often each number is in their sets read every run (about
// 20 ms), so one store serves the whole program, made ready once at a quiet moment
// (prepare() after the main window shows). It keeps those figures and the draws in
// memory, follows its own writes, and reads them afresh when another connection
// changed the file; a run's keepRun() then costs one transaction (well under 1 ms on a
// local disk) and a history window's first page well under a millisecond. Sorted by
// the check, the first page reads every run's check once (about 30 ms for 100,000
// runs) and keeps the order of their ids until the next write; each later page is then
// read by its ids.
//
// Faults: each operation's status says what went wrong; status.report is true for the
// first fault of a kind, so a caller that shows only those says each trouble once.
class HistoryStore {
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr int kBusyWaitMs = 1000;

    // The columns a view sorts by, in the history window's order.
    enum class RunColumn { When, Mode, Set1, Set2, Set3, LuckyNumber, Check };
    enum class Access { ReadWrite, ReadOnly };

    explicit HistoryStore(HistoryLocation location);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    const QString& filePath() const;
    // ReadOnly once a newer release's file was found.
    Access access() const;

    // Opens the file if it is there (nothing is made). Only needed for its notices:
    // every other method opens the file itself.
    HistoryStatus open();
    // Opens and checks the file if it is there, and reads what a window shows first
    // (the run count, the draws, the number counts). Its notices and faults stay for
    // the next operation's status, so that they are told where the user looks.
    void prepare();

    // Keeps a finished run; status.id is its key.
    HistoryStatus keepRun(const KeptRun& run);
    // Keeps many runs in one transaction (a restore, a test's history); status.id is the
    // last one's key.
    HistoryStatus keepRuns(const QList<KeptRun>& runs);
    HistoryStatus deleteRuns(const QList<qint64>& ids);
    HistoryStatus clearRuns();

    int runCount();
    // Runs `offset` to `offset + limit - 1` in the order of `column`; runs of equal
    // column values newest first. The default is the history window's: newest first.
    QList<KeptRun> fetchRuns(int offset, int limit, RunColumn column = RunColumn::When,
                             Qt::SortOrder order = Qt::DescendingOrder);
    std::optional<KeptRun> run(qint64 id);

    // Draws, newest date first. A draw added with the date of one kept replaces that
    // draw's numbers (one draw per date); status.id is the draw's key.
    QList<Draw> draws();
    HistoryStatus addDraw(const Draw& draw);
    // Adds many draws in one transaction, as addDraw each.
    HistoryStatus addDraws(const QList<Draw>& draws);
    HistoryStatus updateDraw(const Draw& draw);  // by draw.id
    HistoryStatus deleteDraw(qint64 id);

    // A run checked against the draw that decides it (PrizeRule::drawFor).
    RunCheck check(const KeptRun& run);
    NumberFrequency frequency();

    // The last fault of a failed operation, None after a success.
    const HistoryFault& lastFault() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};
