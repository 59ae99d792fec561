// The history store with 100,000 kept runs and 2,000 draws, against an empty one:
// prints the time to keep one run (each a durable transaction, as at the end of a run),
// the file's bytes per kept run, and the reads a history window makes when it opens
// (open and check the file, count the runs, fetch the first page and check its runs),
// then the first page of each sort order and the number counts.
//   history_store [FOLDER]   (default: a temporary folder on the disk of the system's
//                             temporary folder; the figures depend on that disk)
// The file is read from the page cache after it is made, as a history opened a second
// time in a session would be.
#include "bench/support/SampleHistory.h"
#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 100'000;
constexpr int kDraws = 2'000;
constexpr int kKeptTimed = 200;
constexpr int kPage = 100;  // rows a window fetches first
constexpr int kRepeats = 5;

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

struct OpenFigures {
    double openMs = 0;   // open and check the file
    double firstMs = 0;  // open, count, first page with its checks
};

// A window's first reads on a store made anew, best of kRepeats.
OpenFigures windowOpening(const QString& path)
{
    OpenFigures best{1e9, 1e9};
    for (int r = 0; r < kRepeats; ++r) {
        QElapsedTimer timer;
        timer.start();
        HistoryStore store(HistoryLocation{path, HistoryLocation::Folder::Existing});
        store.open();
        const double open = ms(timer.nsecsElapsed());
        const int count = store.runCount();
        int checked = 0;
        for (const KeptRun& run : store.fetchRuns(0, kPage))
            checked += store.check(run).isChecked() ? 1 : 0;
        const double first = ms(timer.nsecsElapsed());
        if (count < 0 || checked < 0)
            std::printf("?");
        best.openMs = std::min(best.openMs, open);
        best.firstMs = std::min(best.firstMs, first);
    }
    return best;
}

void keepTimes(HistoryStore& store, int from)
{
    QList<double> times;
    for (int i = 0; i < kKeptTimed; ++i) {
        QElapsedTimer timer;
        timer.start();
        const HistoryStatus status = store.keepRun(sampleRun(from + i));
        times.append(ms(timer.nsecsElapsed()));
        if (!status.ok()) {
            std::printf("keeping failed: %s\n", qPrintable(status.fault.message));
            return;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("  keep a run: median %.3f ms, 90th percentile %.3f ms, max %.3f ms (%d runs)\n",
                times[times.size() / 2], times[times.size() * 9 / 10], times.last(), kKeptTimed);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString emptyPath = QDir(folder).filePath(QStringLiteral("empty-history.sqlite"));
    const QString fullPath = QDir(folder).filePath(QStringLiteral("full-history.sqlite"));
    QFile::remove(emptyPath);
    QFile::remove(fullPath);

    std::printf("history store, in %s\n", qPrintable(QDir::toNativeSeparators(folder)));
    {
        HistoryStore empty(HistoryLocation{emptyPath, HistoryLocation::Folder::Existing});
        QElapsedTimer timer;
        timer.start();
        empty.keepRun(sampleRun(0));
        std::printf("empty history (one run):\n  the first run kept, making the file: %.3f ms\n", ms(timer.nsecsElapsed()));
        keepTimes(empty, 1);
        empty.clearRuns();
    }
    const qint64 emptyBytes = QFileInfo(emptyPath).size();

    {
        HistoryStore full(HistoryLocation{fullPath, HistoryLocation::Folder::Existing});
        QList<KeptRun> runs;
        runs.reserve(kRuns);
        for (int i = 0; i < kRuns; ++i)
            runs.append(sampleRun(i));
        QList<Draw> draws;
        for (int i = 0; i < kDraws; ++i)
            draws.append(sampleDraw(i));
        QElapsedTimer timer;
        timer.start();
        if (!full.keepRuns(runs).ok() || !full.addDraws(draws).ok()) {
            std::printf("making the full history failed: %s\n", qPrintable(full.lastFault().message));
            return 1;
        }
        std::printf("full history: %d runs and %d draws made in %.0f ms\n", kRuns, kDraws, ms(timer.nsecsElapsed()));
    }
    {
        HistoryStore full(HistoryLocation{fullPath, HistoryLocation::Folder::Existing});
        QElapsedTimer timer;
        timer.start();
        full.keepRun(sampleRun(kRuns));
        std::printf("  the first run kept by a new store (opens and checks the file): %.3f ms\n", ms(timer.nsecsElapsed()));
        keepTimes(full, kRuns + 1);
        QList<qint64> added;
        for (const KeptRun& run : full.fetchRuns(0, kKeptTimed + 1))
            added.append(run.id);
        full.deleteRuns(added);
    }
    const qint64 fullBytes = QFileInfo(fullPath).size();
    std::printf("  file: %lld bytes, %.1f bytes per kept run (the 2,000 draws included; an empty history is %lld bytes)\n",
                static_cast<long long>(fullBytes), double(fullBytes - emptyBytes) / kRuns,
                static_cast<long long>(emptyBytes));

    const OpenFigures emptyOpen = windowOpening(emptyPath);
    const OpenFigures fullOpen = windowOpening(fullPath);
    std::printf("a window's first reads (open and check, count, first %d rows and their checks), best of %d:\n", kPage,
                kRepeats);
    std::printf("  empty: %.3f ms (open %.3f ms)\n  full:  %.3f ms (open %.3f ms)\n", emptyOpen.firstMs,
                emptyOpen.openMs, fullOpen.firstMs, fullOpen.openMs);

    HistoryStore full(HistoryLocation{fullPath, HistoryLocation::Folder::Existing});
    full.open();
    const std::pair<const char*, HistoryStore::RunColumn> columns[] = {
        {"日時", HistoryStore::RunColumn::When},   {"操作方法", HistoryStore::RunColumn::Mode},
        {"１組", HistoryStore::RunColumn::Set1},   {"２組", HistoryStore::RunColumn::Set2},
        {"３組", HistoryStore::RunColumn::Set3},   {"ラッキー数字", HistoryStore::RunColumn::LuckyNumber},
        {"照合", HistoryStore::RunColumn::Check},
    };
    std::printf("first page of %d rows and the last page, by column (full history):\n", kPage);
    for (const auto& [name, column] : columns) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            QElapsedTimer timer;
            timer.start();
            const qsizetype first = full.fetchRuns(0, kPage, column, order).size();
            const double firstMs = ms(timer.nsecsElapsed());
            timer.restart();
            const qsizetype last = full.fetchRuns(kRuns - kPage, kPage, column, order).size();
            std::printf("  %s %s: %.2f ms, last page %.2f ms (%lld, %lld rows)\n", name,
                        order == Qt::AscendingOrder ? "ascending" : "descending", firstMs, ms(timer.nsecsElapsed()),
                        static_cast<long long>(first), static_cast<long long>(last));
        }
    }
    QElapsedTimer timer;
    timer.start();
    const NumberFrequency counts = full.frequency();
    std::printf("number counts over %d runs and %d draws: %.1f ms\n", counts.runs, counts.draws, ms(timer.nsecsElapsed()));
    return 0;
}
