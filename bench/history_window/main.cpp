// Opening the history window with 100,000 kept runs and 2,000 draws, against an empty
// history: prints the time from making the window to its first frame on the screen
// (the first page of runs, the draws, the number counts, the layout and the paint),
// the median of several openings, their ratio, and the peak memory of an opening above
// that of an opening of the empty history. As in the program, the store is one for the
// whole process, made ready (opened, checked, its counts read) before the first window:
// that cost, which the main window pays at a quiet moment after it shows, is printed
// on its own.
//   history_window [FOLDER]   (default: a temporary folder)
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "base/SystemClock.h"
#include "bench/support/SampleHistory.h"
#include "history/HistoryStore.h"
#include "profile/ModMain.h"
#include "toolkit/QtToolkit.h"
#include "toolkit/RunHistory.h"
#include "base/DefaultRandomSource.h"
#include "ui/windows/frmHistory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 100'000;
constexpr int kDraws = 2'000;
constexpr int kRepeats = 7;
constexpr int kBatch = 10'000;

// Peak resident memory since the last reset, in KiB (Linux: VmHWM, reset by clear_refs 5).
long peakKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct Opening {
    double medianMs = 0;
    long peakAboveStartKib = 0;
};

Opening measure(const QString& path)
{
    QtToolkit toolkit;
    SystemClock clock;
    DefaultRandomSource random;
    ModMain modMain;
    std::vector<double> times;
    long peak = 0;
    RunHistory history([path] { return HistoryLocation{path, HistoryLocation::Folder::Existing}; });
    history.prepare();
    const AppServices services{toolkit, clock, random, modMain, &history};
    for (int r = 0; r < kRepeats; ++r) {
        QCoreApplication::processEvents();
        resetPeak();
        const long before = peakKib();
        QElapsedTimer timer;
        timer.start();
        {
            frmHistory window(services);
            window.show();
            // The first frame: every posted paint delivered.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            peak = std::max(peak, peakKib() - before);
        }
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    return Opening{times[times.size() / 2], peak};
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString emptyPath = QDir(folder).filePath(QStringLiteral("empty.sqlite"));
    const QString fullPath = QDir(folder).filePath(QStringLiteral("full.sqlite"));
    QFile::remove(emptyPath);
    QFile::remove(fullPath);
    {
        HistoryStore store(HistoryLocation{fullPath, HistoryLocation::Folder::Existing});
        for (int first = 0; first < kRuns; first += kBatch) {
            QList<KeptRun> runs;
            for (int i = first; i < first + kBatch; ++i)
                runs << sampleRun(i);
            if (!store.keepRuns(runs).ok()) {
                std::fprintf(stderr, "could not fill %s\n", qPrintable(fullPath));
                return 1;
            }
        }
        QList<Draw> draws;
        for (int i = 0; i < kDraws; ++i)
            draws << sampleDraw(i);
        store.addDraws(draws);
    }
    {
        // What a window reads, one by one, on the large history.
        HistoryStore store(HistoryLocation{fullPath, HistoryLocation::Folder::Existing});
        QElapsedTimer t;
        t.start();
        store.open();
        const double opened = static_cast<double>(t.nsecsElapsed()) / 1e6;
        t.restart();
        store.runCount();
        const double counted = static_cast<double>(t.nsecsElapsed()) / 1e6;
        t.restart();
        store.fetchRuns(0, 256);
        const double fetched = static_cast<double>(t.nsecsElapsed()) / 1e6;
        t.restart();
        store.draws();
        const double drawsRead = static_cast<double>(t.nsecsElapsed()) / 1e6;
        t.restart();
        store.frequency();
        const double counts = static_cast<double>(t.nsecsElapsed()) / 1e6;
        std::printf("reads of the large history by a new store: open %.1f ms, count %.1f ms, first page %.1f ms, "
                    "draws %.1f ms, number counts %.1f ms\n", opened, counted, fetched, drawsRead, counts);
    }
    {
        QElapsedTimer t;
        t.start();
        HistoryStore store(HistoryLocation{fullPath, HistoryLocation::Folder::Existing});
        store.prepare();
        std::printf("making the store ready at the quiet moment after the main window shows: %.1f ms\n",
                    static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    // One opening first, so that neither case pays for what the first window of a
    // process loads (fonts, styles).
    measure(emptyPath);
    const Opening empty = measure(emptyPath);
    const Opening full = measure(fullPath);
    std::printf("history window, median of %d openings (first frame):\n", kRepeats);
    std::printf("  empty history:                      %8.1f ms, peak +%ld KiB\n", empty.medianMs, empty.peakAboveStartKib);
    std::printf("  %d runs, %d draws:           %8.1f ms, peak +%ld KiB\n", kRuns, kDraws, full.medianMs,
                full.peakAboveStartKib);
    std::printf("  ratio full / empty:                 %8.2f (goal <= 1.2; full under 150 ms)\n", full.medianMs / empty.medianMs);
    std::printf("  peak above the empty case:          %8.1f MiB (goal <= 20)\n",
                static_cast<double>(full.peakAboveStartKib - empty.peakAboveStartKib) / 1024.0);
    return 0;
}
