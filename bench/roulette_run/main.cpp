// Times one fully automatic roulette run with the real clock and timer.
//
//   roulette_run [window|headless|both]
//
// window:   the real main window on the offscreen platform; Start is clicked in
//           fully automatic mode and the run is awaited.
// headless: the run on a board without any window, with the real clock and timer.
// Without an argument the window is used when it has its controls, else the
// headless board. Exits non-zero when a run does not finish within 60 s.

#include "RecordingBoard.h"

#include "base/DefaultRandomSource.h"
#include "base/SystemClock.h"
#include "predict/RouletteRun.h"
#include "profile/ModMain.h"
#include "toolkit/AppServices.h"
#include "toolkit/QtToolkit.h"
#include "ui/Fonts.h"
#include "ui/frmLOTO.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

constexpr double kStatedMinimumSeconds = 20.79;
constexpr double kWallGoalFactor = 1.03;
constexpr double kCpuGoalShare = 0.02;
constexpr int kSafetyTimeoutMs = 60000;
constexpr int kPollMs = 50;

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& tv) {
        return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Figures {
    bool finished = false;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
};

// Runs the event loop from `start` until `done` holds (checked on `finished`
// when given, else polled), or the safety timeout passes.
Figures measure(const std::function<void()>& start, const std::function<bool()>& done, RouletteRun* run)
{
    QEventLoop loop;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    if (run)
        QObject::connect(run, &RouletteRun::finished, &loop, &QEventLoop::quit);

    Figures f;
    QElapsedTimer wall;
    const double cpuBefore = processCpuSeconds();
    wall.start();
    start();
    if (!done()) {
        safety.start(kSafetyTimeoutMs);
        if (!run)
            poll.start(kPollMs);
        loop.exec();
    }
    f.wallSeconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    f.cpuSeconds = processCpuSeconds() - cpuBefore;
    f.finished = done();
    return f;
}

bool report(const char* mode, const Figures& f)
{
    const double share = f.wallSeconds > 0 ? f.cpuSeconds / f.wallSeconds : 0.0;
    const double wallGoal = kWallGoalFactor * kStatedMinimumSeconds;
    std::printf("mode: %s\n", mode);
    std::printf("  finished: %s\n", f.finished ? "yes" : "NO (timed out)");
    std::printf("  wall time: %.3f s\n", f.wallSeconds);
    std::printf("  CPU time:  %.3f s\n", f.cpuSeconds);
    std::printf("  CPU/wall:  %.2f %%\n", 100.0 * share);
    std::printf("  goal CPU <= %.0f %% of wall: %s\n", 100.0 * kCpuGoalShare, share <= kCpuGoalShare ? "met" : "NOT met");
    std::printf("  goal wall <= %.3f s (%.2f x %.2f s): %s\n", wallGoal, kWallGoalFactor, kStatedMinimumSeconds,
                f.wallSeconds <= wallGoal ? "met" : "NOT met");
    std::fflush(stdout);
    return f.finished;
}

// The real main window; false when the window lacks the controls to drive.
bool runWindow(const AppServices& services, bool& finished)
{
    frmLOTO window(services);
    window.show();
    auto* automatic = window.findChild<QRadioButton*>(QStringLiteral("Option2(0)"));
    auto* start = window.findChild<QPushButton*>(QStringLiteral("comStart"));
    auto* lucky = window.findChild<QLabel*>(QStringLiteral("Label6"));
    if (!automatic || !start || !lucky)
        return false;
    automatic->click();
    RouletteRun* run = window.findChild<RouletteRun*>();
    bool runFinished = false;
    if (run)
        QObject::connect(run, &RouletteRun::finished, &window, [&runFinished] { runFinished = true; });
    const QString luckyAtStart = QStringLiteral("00");
    const auto done = [&] {
        if (run)
            return runFinished;
        return lucky->text() != luckyAtStart && start->isEnabled();
    };
    finished = report("window (frmLOTO, offscreen)", measure([start] { start->click(); }, done, run));
    return true;
}

bool runHeadless(const Clock& clock, RandomSource& random)
{
    RecordingBoard board;
    board.setFullyAutomatic(true);
    RouletteRun run(board, clock, random, [] { return ProfileTexts{}; });
    bool runFinished = false;
    QObject::connect(&run, &RouletteRun::finished, &run, [&runFinished] { runFinished = true; });
    const Figures f = measure([&run] { run.start(); }, [&runFinished] { return runFinished; }, &run);
    const bool ok = report("headless (recording board, real clock and timer)", f);
    std::printf("  board calls: %lld\n", static_cast<long long>(board.calls().size()));
    return ok;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window is measured with the faces the program gives it.
    installFontSubstitutions();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!mode.isEmpty() && mode != QStringLiteral("window") && mode != QStringLiteral("headless")
        && mode != QStringLiteral("both")) {
        std::fprintf(stderr, "usage: roulette_run [window|headless|both]\n");
        return 2;
    }

    SystemClock clock;
    DefaultRandomSource random;
    QtToolkit toolkit;
    ModMain modMain;
    const AppServices services{toolkit, clock, random, modMain};

    const bool windowWanted = mode != QStringLiteral("headless");
    bool windowFinished = false;
    const bool windowRan = windowWanted && runWindow(services, windowFinished);
    if (windowWanted && !windowRan)
        std::printf("note: the main window has no Option2(0), comStart or Label6 to drive\n");

    if (mode == QStringLiteral("window"))
        return windowRan && windowFinished ? 0 : 1;
    if (mode.isEmpty() && windowRan)
        return windowFinished ? 0 : 1;
    const bool headlessFinished = runHeadless(clock, random);
    if (mode == QStringLiteral("both"))
        return windowRan && windowFinished && headlessFinished ? 0 : 1;
    return headlessFinished ? 0 : 1;
}
