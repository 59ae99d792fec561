/*
 * Checks the start-up with a fake clock, a scripted random source and a toolkit that records its
 * message boxes. Two tests feed ShowMaxim numbers inside and outside its table. The other two run
 * Main on a temporary folder, with and without a profile file, and read the outcome from the
 * ModMain fields, the recorded calls and the returned window. What must hold while the box is open
 * is sampled in a callback and compared after Main returns.
 */
#include "FakeClock.h"
#include "ProfileExamples.h"
#include "RecordingToolkit.h"
#include "ScriptedRandom.h"

#include "profile/ModMain.h"
#include "startup/Startup.h"
#include "tables/Maxims.h"
#include "ui/windows/frmLOTO.h"

#include <QApplication>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <QDir>
#include <QTest>

namespace {

const QByteArray& kExampleLine = ProfileExamples::kLine;

int mainWindowCount()
{
    // topLevelWidgets() lists hidden windows too, so a window that is built but not yet shown is
    // counted.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return static_cast<int>(
        std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return qobject_cast<frmLOTO*>(w) != nullptr; }));
}

// The main window is built before the maxim box, but never shown before it closed.
bool anyVisibleMainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](QWidget* w) { return qobject_cast<frmLOTO*>(w) != nullptr && w->isVisible(); });
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and data row, so texts loaded by one run of Main cannot pass
    // for the result of the next.
    void init() { m_modMain = ModMain{}; }

    void showMaximShowsOneBox_data()
    {
        QTest::addColumn<int>("n");
        for (int n = 1; n <= kMaximCount; ++n)
            QTest::addRow("%d", n) << n;
    }
    void showMaximShowsOneBox()
    {
        QFETCH(int, n);
        RecordingToolkit toolkit;
        ShowMaxim(toolkit, n);
        // A failed QCOMPARE leaves the function, so this size check also guards the boxes[0]
        // accesses below.
        QCOMPARE(toolkit.boxes.size(), 1);
        QCOMPARE(toolkit.boxes[0].text, maximText(n));
        QCOMPARE(toolkit.boxes[0].title, QStringLiteral(u"今回の格言"));
        QCOMPARE(toolkit.boxes[0].icon, Toolkit::BoxIcon::None);
    }

    void showMaximShowsNothingOutsideTheTable_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("0") << 0;
        QTest::newRow("11") << 11;
        QTest::newRow("-1") << -1;
        QTest::newRow("-32768") << -32768;
        QTest::newRow("65537 (wraps to 1 in 16 bits)") << 65537;
    }
    void showMaximShowsNothingOutsideTheTable()
    {
        QFETCH(int, n);
        RecordingToolkit toolkit;
        ShowMaxim(toolkit, n);
        QCOMPARE(toolkit.boxes.size(), 0);
    }

    void mainRunsTheStartUpInOrder_data()
    {
        QTest::addColumn<float>("r");
        QTest::addColumn<int>("maxim");
        // The expected numbers fit Int(10 * r + 1): 0.35 gives 4.5, hence 4, and the largest float
        // below 1 stays under 11.
        QTest::newRow("r = 0 shows maxim 1") << 0.0f << 1;
        QTest::newRow("r = 0.35 shows maxim 4") << 0.35f << 4;
        QTest::newRow("largest r below 1 shows maxim 10") << std::nextafter(1.0f, 0.0f) << 10;
    }
    void mainRunsTheStartUpInOrder()
    {
        QFETCH(float, r);
        QFETCH(int, maxim);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile profile(dir.filePath(QStringLiteral("Loto.dat")));
        QVERIFY(profile.open(QIODevice::WriteOnly) && profile.write(kExampleLine) == kExampleLine.size());
        // Closing flushes the buffered bytes to disk, where Main has to find them.
        profile.close();

        RecordingToolkit toolkit;
        FakeClock clock;
        // 3600.25 is exact as a float, so the reseed value can be compared without a tolerance.
        clock.setSecondsOfDay(3600.25);
        ScriptedRandom random;
        random.script({r});
        // These starting values fail the checks below if the box never opens.
        bool mainWindowDuringBox = true;
        int builtAsTheBoxOpens = -1;
        int builtInTheBoxLoop = -1;
        QString profileDuringBox;
        // The callback only stores what it sees: a failing QCOMPARE in here would return from the
        // lambda and let the test run on.
        toolkit.onMessageBox = [&](const RecordingToolkit::Box&) {
            mainWindowDuringBox = anyVisibleMainWindow();
            profileDuringBox = m_modMain.Prof_Data[1];
            builtAsTheBoxOpens = mainWindowCount();
            // A box waits for the user in an event loop of its own; nothing is built in it.
            QTest::qWait(300);
            builtInTheBoxLoop = mainWindowCount() - builtAsTheBoxOpens;
            // Looked at again after the wait, because a queued event could have shown the window
            // meanwhile.
            mainWindowDuringBox = mainWindowDuringBox || anyVisibleMainWindow();
        };

        const AppServices services{toolkit, clock, random, m_modMain};
        // The folder is passed with a trailing slash, yet App_Path is expected without one. The
        // window is declared last and so destroyed before the fakes.
        const std::unique_ptr<QWidget> window = Main(services, dir.path() + QStringLiteral("/"));

        QCOMPARE(m_modMain.App_Path, QDir::toNativeSeparators(dir.path()));  // as the system writes paths
        QCOMPARE(toolkit.registeredHelpFile, QDir::toNativeSeparators(dir.filePath(QStringLiteral("Soruveka.hlp"))));
        QCOMPARE(m_modMain.File_Data[0], QStringLiteral("1999"));
        QCOMPARE(m_modMain.Prof_Data[7], QStringLiteral("23"));
        QCOMPARE(random.reseeds(), QList<float>{3600.25f});
        QCOMPARE(random.nextCalls(), 1);
        QCOMPARE(toolkit.boxes.size(), 1);
        QCOMPARE(toolkit.boxes[0].text, maximText(maxim));
        // The profile is loaded before the box, the main window shown after it closed.
        QCOMPARE(profileDuringBox, QStringLiteral("0930"));
        QVERIFY(!mainWindowDuringBox);
        // Built before the box opens, so that OK shows it at once.
        QCOMPARE(builtAsTheBoxOpens, 1);
        QCOMPARE(builtInTheBoxLoop, 0);

        QVERIFY(window);
        QVERIFY(qobject_cast<frmLOTO*>(window.get()) != nullptr);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QCOMPARE(window->windowTitle(), QStringLiteral(u"ぽるかな　－SORUVEKA当選番号予想ソフト－"));
    }

    // A missing file must leave all eight texts empty and must not be created by starting. The
    // maxim box still appears; its number is unscripted here, so only the count is checked.
    void mainWithoutAProfileStartsEmpty()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        RecordingToolkit toolkit;
        FakeClock clock;
        ScriptedRandom random;
        const AppServices services{toolkit, clock, random, m_modMain};
        const std::unique_ptr<QWidget> window = Main(services, dir.path());
        QVERIFY(m_modMain.Prof_Data == ProfileTexts{});
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Loto.dat"))));
        QCOMPARE(toolkit.boxes.size(), 1);
    }

private:
    ModMain m_modMain;
};

// Supplies the application object that must exist before a test builds widgets or waits in an
// event loop.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
