// Times fully automatic roulette runs with the real clock and timer, on a real X
// server where there is one.
//
//   roulette_run [window|headless|both] [RUNS] [tuned|untuned] [openbox|bare]
//
// window:   the real main window; Start is clicked in fully automatic mode and the
//           run is awaited, RUNS times (3 unless given) in the same window.
// headless: the run on a board without any window, with the real clock and timer.
// tuned:    the windowing platform set up as the program sets it up (the default);
// untuned:  as Qt sets it up by itself.
// openbox:  openbox manages the windows, as on a desktop (the default; started on
//           the X server unless a window manager runs there already, skipped where
//           openbox is missing); bare: no window manager is started. On Windows,
//           which frames its windows itself, neither starts anything.
//
// Platform: the one QT_QPA_PLATFORM names when it is set; otherwise the X server
// DISPLAY names (xcb; a private Xvfb: start the benchmark through
// bench/run_with_xserver.py), and offscreen where DISPLAY is not set. On Windows
// the desktop (under Wine: start it through bench/run_under_wine.py).
//
// For each run it prints the wall time from the click on Start to the lucky
// number, the process's CPU time (all threads; user and system) and their ratio;
// then the medians, and whether they meet the goals. Exits non-zero when a run
// does not finish within 60 s.

#include "BenchDisplay.h"
#include "CpuTimes.h"
#include "LoadAverage.h"
#include "RecordingBoard.h"

#include "base/DefaultRandomSource.h"
#include "base/SystemClock.h"
#include "predict/RouletteRun.h"
#include "profile/ModMain.h"
#include "startup/PlatformTuning.h"
#include "toolkit/AppServices.h"
#include "toolkit/QtToolkit.h"
#include "ui/accessible/AccessibleFactory.h"
#include "ui/design/Fonts.h"
#include "ui/windows/frmLOTO.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr double kStatedMinimumSeconds = 20.79;
constexpr double kWallGoalSeconds = 21.0;  // within 1 % of the stated minimum
constexpr double kCpuGoalShare = 0.005;
constexpr int kDefaultRuns = 3;
constexpr int kSafetyTimeoutMs = 60000;
constexpr int kExposeTimeoutMs = 10000;
constexpr int kSettleMs = 300;

struct Figures {
    bool finished = false;
    double wallSeconds = 0.0;
    CpuTimes cpu;
    double share() const { return wallSeconds > 0 ? cpu.total() / wallSeconds : 0.0; }
};

// Counts the paint events of each kind of control and the window's frames while
// a run is measured, to show where painting goes.
class PaintTally : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_on && event->type() == QEvent::Paint)
            ++m_paints[QString::fromLatin1(watched->metaObject()->className())];
        if (m_on && event->type() == QEvent::UpdateRequest && watched->isWidgetType())
            ++m_frames;
        return false;
    }
    void setOn(bool on) { m_on = on; }
    void print() const
    {
        std::printf("  one more run, counted: %lld update requests; paint events:", m_frames);
        for (auto it = m_paints.cbegin(); it != m_paints.cend(); ++it)
            std::printf(" %s %lld", qPrintable(it.key()), it.value());
        std::printf("\n");
    }

private:
    bool m_on = false;
    long long m_frames = 0;
    QMap<QString, long long> m_paints;
};

// Runs `start` and the event loop until `run` finishes or the safety timeout passes.
Figures measure(const std::function<void()>& start, RouletteRun& run)
{
    QEventLoop loop;
    bool finished = false;
    const QMetaObject::Connection done = QObject::connect(&run, &RouletteRun::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, &loop, &QEventLoop::quit);

    Figures f;
    QElapsedTimer wall;
    const CpuTimes before = CpuTimes::ofThisProcess();
    wall.start();
    start();
    if (!finished && run.isRunning()) {
        safety.start(kSafetyTimeoutMs);
        loop.exec();
    }
    f.wallSeconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const CpuTimes after = CpuTimes::ofThisProcess();
    f.cpu = CpuTimes{after.user - before.user, after.system - before.system};
    f.finished = finished;
    QObject::disconnect(done);
    return f;
}

// Lets the event loop run for a while, so that paints and X events of what came
// before do not fall into the next measurement.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void printRun(int index, const Figures& f)
{
    std::printf("  run %d: %s wall %.3f s, CPU %.3f s (user %.3f, system %.3f), CPU/wall %.2f %%\n", index,
                f.finished ? "" : "NOT FINISHED,", f.wallSeconds, f.cpu.total(), f.cpu.user, f.cpu.system,
                100.0 * f.share());
    std::fflush(stdout);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0)
        return 0.0;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

bool summarise(const std::vector<Figures>& runs)
{
    std::vector<double> walls, cpus, shares;
    bool all = true;
    for (const Figures& f : runs) {
        walls.push_back(f.wallSeconds);
        cpus.push_back(f.cpu.total());
        shares.push_back(f.share());
        all = all && f.finished;
    }
    const double wall = median(walls);
    const double share = median(shares);
    std::printf("  median of %zu: wall %.3f s, CPU %.3f s, CPU/wall %.2f %%\n", runs.size(), wall, median(cpus),
                100.0 * share);
    std::printf("  goal wall <= %.1f s (stated minimum %.2f s): %s\n", kWallGoalSeconds, kStatedMinimumSeconds,
                wall <= kWallGoalSeconds ? "met" : "NOT met");
    std::printf("  goal CPU <= %.1f %% of wall: %s\n", 100.0 * kCpuGoalShare, share <= kCpuGoalShare ? "met" : "NOT met");
    std::fflush(stdout);
    return all;
}

bool waitExposed(QWidget& window)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kExposeTimeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (window.windowHandle() && window.windowHandle()->isExposed())
            return true;
    }
    return false;
}

// The real main window; false when it lacks the controls to drive.
bool runWindow(const AppServices& services, int runs, bool& finished)
{
    frmLOTO window(services);
    window.show();
    auto* automatic = window.findChild<QRadioButton*>(QStringLiteral("Option2(0)"));
    auto* start = window.findChild<QPushButton*>(QStringLiteral("comStart"));
    if (!automatic || !start) {
        std::printf("note: the main window has no Option2(0) or comStart to drive\n");
        return false;
    }
    if (!waitExposed(window))
        std::printf("note: the window was not exposed within %d ms\n", kExposeTimeoutMs);
    // A screen reader bridge turns every change of a disc into messages to it.
    std::printf("accessibility: %s\n", QAccessible::isActive() ? "active" : "not active");
    automatic->click();
    settle(kSettleMs);

    std::printf("mode: window (frmLOTO)\n");
    // Out before the first run, so that what follows the output can mark where it starts.
    std::fflush(stdout);
    std::vector<Figures> figures;
    for (int i = 1; i <= runs; ++i) {
        figures.push_back(measure([start] { start->click(); }, window.run()));
        printRun(i, figures.back());
        settle(kSettleMs);
    }
    finished = summarise(figures);

    // An application-wide event filter costs as much as some of what it counts,
    // so the paints are counted in one more run, outside the figures above.
    PaintTally tally;
    QCoreApplication::instance()->installEventFilter(&tally);
    tally.setOn(true);
    finished = measure([start] { start->click(); }, window.run()).finished && finished;
    tally.setOn(false);
    QCoreApplication::instance()->removeEventFilter(&tally);
    tally.print();
    return true;
}

bool runHeadless(const Clock& clock, RandomSource& random, int runs)
{
    std::printf("mode: headless (recording board, real clock and timer)\n");
    std::fflush(stdout);
    std::vector<Figures> figures;
    for (int i = 1; i <= runs; ++i) {
        RecordingBoard board;
        board.setFullyAutomatic(true);
        RouletteRun run(board, clock, random, [] { return ProfileTexts{}; });
        figures.push_back(measure([&run] { run.start(); }, run));
        printRun(i, figures.back());
    }
    return summarise(figures);
}

}  // namespace

int main(int argc, char* argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("window");
    const int runs = argc > 2 ? std::atoi(argv[2]) : kDefaultRuns;
    const QString tuning = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("tuned");
    const bool tuned = tuning == QStringLiteral("tuned");
    const QString manager = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("openbox");
    const bool wantManager = manager == QStringLiteral("openbox");
    if ((mode != QStringLiteral("window") && mode != QStringLiteral("headless") && mode != QStringLiteral("both"))
        || runs < 1 || (!tuned && tuning != QStringLiteral("untuned"))
        || (!wantManager && manager != QStringLiteral("bare"))) {
        std::fprintf(stderr, "usage: roulette_run [window|headless|both] [RUNS] [tuned|untuned] [openbox|bare]\n");
        return 2;
    }

    BenchDisplay display(wantManager ? BenchDisplay::Manager::Own : BenchDisplay::Manager::None);

    int status = 0;
    {
        // The platform tuned as the program tunes it, unless told otherwise.
        std::optional<QApplication> application;
        bool sharedMemory = false;
        {
            std::optional<PlatformTuning> platformTuning;
            if (tuned)
                platformTuning.emplace();
            sharedMemory = !qEnvironmentVariableIsSet(PlatformTuning::kNoSharedMemory);
            application.emplace(argc, argv);
        }
        // The window is measured with the faces and the accessible interfaces the
        // program gives it.
        AccessibleFactory::install();
        installFontSubstitutions();
        std::printf("platform: %s (%s)\n", qPrintable(QGuiApplication::platformName()),
                    qPrintable(display.platformNote()));
        std::printf("platform tuning: %s\n", qPrintable(BenchDisplay::tuningNote(tuned, sharedMemory)));
        std::printf("window manager: %s\n", qPrintable(display.managerNote()));
        std::printf("load average before: %s\n", qPrintable(LoadAverage::now()));

        SystemClock clock;
        DefaultRandomSource random;
        QtToolkit toolkit;
        ModMain modMain;
        const AppServices services{toolkit, clock, random, modMain};

        bool ok = true;
        if (mode != QStringLiteral("headless")) {
            bool finished = false;
            ok = runWindow(services, runs, finished) && finished;
        }
        if (mode != QStringLiteral("window"))
            ok = runHeadless(clock, random, runs) && ok;
        std::printf("load average after: %s\n", qPrintable(LoadAverage::now()));
        status = ok ? 0 : 1;
    }
    display.stop();
    return status;
}
