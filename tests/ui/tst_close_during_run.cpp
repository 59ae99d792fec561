// Closing the main window at random steps of a roulette run, fully automatic and
// manual (with Stop clicked at a random flash cycle of each set), by the close box,
// by Exit, by destroying the window without a close, and from inside a state change
// of the run. The run is driven by hand on the fake clock; every close is followed by
// more clock time, event processing and the window's destruction, so that any touch of
// a freed widget or a run that goes on shows (as a sanitizer report in the sanitizer
// pass, as a failure here).
#include "FakeServices.h"

#include "profile/ModMain.h"
#include "toolkit/AppServices.h"
#include "ui/windows/frmLOTO.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

class tst_close_during_run : public QObject, protected FakeServices {
    Q_OBJECT

public:
    enum class Mode { FullyAutomatic, Manual };
    Q_ENUM(Mode)
    enum class CloseBy { CloseBox, Exit, Destruction, InsideStateChange };
    Q_ENUM(CloseBy)

    static constexpr int kClosesPerRow = 25;  // 8 rows: 200 closes
    static constexpr int kLatestStopCycle = 8;

private slots:
    void initTestCase();
    void init();
    void closeAtRandomSteps_data();
    void closeAtRandomSteps();
    void cleanupTestCase();

private:
    std::unique_ptr<frmLOTO> newWindow();
    void startRun(frmLOTO& w, Mode mode);
    // One step: the clock moves to the run's next deadline and the run does its work.
    // In manual mode Stop is clicked once the set's flash phase has run `stopCycle` cycles.
    void step(frmLOTO& w, Mode mode, int stopCycle);
    int stepsOfWholeRun(Mode mode);
    QStringList boardOf(frmLOTO& w) const;

    QRandomGenerator m_rng;
    QMap<Mode, int> m_runSteps;
    QMap<QString, int> m_closedIn;  // closes per state of the run at that moment
    int m_closes = 0;
};

std::unique_ptr<frmLOTO> tst_close_during_run::newWindow()
{
    auto w = std::make_unique<frmLOTO>(m_services, nullptr, RouletteRun::Drive::Manual);
    w->show();
    return w;
}

void tst_close_during_run::startRun(frmLOTO& w, Mode mode)
{
    if (mode == Mode::FullyAutomatic)
        w.findChild<QRadioButton*>(QStringLiteral(u"Option2(0)"))->click();
    w.findChild<QPushButton*>(QStringLiteral(u"comStart"))->click();
}

void tst_close_during_run::step(frmLOTO& w, Mode mode, int stopCycle)
{
    RouletteRun& run = w.run();
    if (mode == Mode::Manual && run.state() == RouletteRun::State::Flash && run.flashCycle() >= stopCycle) {
        auto* stop = w.findChild<QPushButton*>(QStringLiteral(u"comStop"));
        if (stop->isEnabled())
            stop->click();
    }
    m_clock.setMonotonicNs(std::max(m_clock.monotonicNs(), run.nextDeadlineNs()));
    run.advance();
}

int tst_close_during_run::stepsOfWholeRun(Mode mode)
{
    auto w = newWindow();
    startRun(*w, mode);
    int steps = 0;
    while (w->run().isRunning() && steps < 100000) {
        step(*w, mode, kLatestStopCycle);
        ++steps;
    }
    return w->run().isRunning() ? -1 : steps;
}

QStringList tst_close_during_run::boardOf(frmLOTO& w) const
{
    QStringList board;
    for (int disc = 0; disc < RouletteBoard::kDiscCount; ++disc)
        board << QString::number(w.discBorderColor(disc), 16);
    for (int box = 0; box < RouletteBoard::kResultBoxes; ++box)
        board << w.findChild<QLabel*>(QStringLiteral(u"lbansbox(%1)").arg(box))->text();
    board << w.findChild<QLabel*>(QStringLiteral(u"Label6"))->text();
    return board;
}

void tst_close_during_run::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("close steps from seed %u", seed);
    m_rng.seed(seed);
    for (Mode mode : {Mode::FullyAutomatic, Mode::Manual}) {
        m_modMain = ModMain{};
        const int steps = stepsOfWholeRun(mode);
        QVERIFY2(steps > 0, "a run does not end");
        m_runSteps.insert(mode, steps);
    }
}

void tst_close_during_run::init()
{
    m_modMain = ModMain{};
}

void tst_close_during_run::closeAtRandomSteps_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<CloseBy>("by");
    for (Mode mode : {Mode::FullyAutomatic, Mode::Manual}) {
        const char* m = mode == Mode::FullyAutomatic ? "fully automatic" : "manual";
        QTest::addRow("%s, close box", m) << mode << CloseBy::CloseBox;
        QTest::addRow("%s, Exit", m) << mode << CloseBy::Exit;
        QTest::addRow("%s, window destroyed", m) << mode << CloseBy::Destruction;
        QTest::addRow("%s, close box inside a state change", m) << mode << CloseBy::InsideStateChange;
    }
}

void tst_close_during_run::closeAtRandomSteps()
{
    QFETCH(Mode, mode);
    QFETCH(CloseBy, by);
    const int runSteps = m_runSteps.value(mode);

    for (int i = 0; i < kClosesPerRow; ++i) {
        auto w = newWindow();
        const int stopCycle = 1 + static_cast<int>(m_rng.bounded(kLatestStopCycle));
        startRun(*w, mode);
        QVERIFY(w->run().isRunning());

        QString closedIn;
        if (by == CloseBy::InsideStateChange) {
            // The n-th state change after the start; the slot runs inside the run's step.
            const int target = 1 + static_cast<int>(m_rng.bounded(3 * 3 + 2));
            int changes = 0;
            frmLOTO* window = w.get();
            connect(&w->run(), &RouletteRun::stateChanged, window, [&, window](RouletteRun::State s) {
                if (++changes == target) {
                    closedIn = QString::fromLatin1(QMetaEnum::fromType<RouletteRun::State>().valueToKey(static_cast<int>(s)));
                    window->close();
                }
            });
            for (int steps = 0; w->run().isRunning() && closedIn.isEmpty() && steps < 100000; ++steps)
                step(*w, mode, stopCycle);
            if (closedIn.isEmpty()) {
                closedIn = QStringLiteral("Idle");
                w->close();
            }
        } else {
            const int target = static_cast<int>(m_rng.bounded(static_cast<quint32>(runSteps)));
            for (int steps = 0; steps < target && w->run().isRunning(); ++steps)
                step(*w, mode, stopCycle);
            closedIn = QString::fromLatin1(QMetaEnum::fromType<RouletteRun::State>().valueToKey(static_cast<int>(w->run().state())));
            switch (by) {
            case CloseBy::CloseBox:
                QVERIFY(w->close());
                break;
            case CloseBy::Exit:
                w->findChild<QAction*>(QStringLiteral(u"mnu_End"))->trigger();
                break;
            case CloseBy::Destruction:
                w.reset();
                break;
            case CloseBy::InsideStateChange:
                break;
            }
        }
        ++m_closedIn[closedIn];
        ++m_closes;

        if (w) {
            // Closed: hidden, the run over, and nothing moves any more.
            QVERIFY(!w->isVisible());
            QVERIFY(!w->run().isRunning());
            QCOMPARE(w->run().nextDeadlineNs(), qint64{-1});
            const QStringList board = boardOf(*w);
            m_clock.advanceMs(60000);
            w->run().advance();
            QCoreApplication::processEvents();
            QCOMPARE(boardOf(*w), board);
            w.reset();
        }
        m_clock.advanceMs(60000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void tst_close_during_run::cleanupTestCase()
{
    QStringList counts;
    for (auto it = m_closedIn.cbegin(); it != m_closedIn.cend(); ++it)
        counts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    qInfo("%d closes; state of the run at the close: %s", m_closes, qPrintable(counts.join(QStringLiteral(", "))));
    // Every stage of a run was met by some close.
    for (const char* state : {"Chase", "Flash", "Reveal", "Pause"})
        QVERIFY2(m_closedIn.value(QString::fromLatin1(state)) > 0, state);
}

QTEST_MAIN(tst_close_during_run)
#include "tst_close_during_run.moc"
