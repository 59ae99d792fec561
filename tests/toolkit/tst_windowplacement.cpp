#include "toolkit/QtToolkit.h"
#include "toolkit/WindowPlacement.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace {

// A run of this program as a child, on a screen of its own, asked for by these
// variables: the client size of the one window it places, shows and reports.
constexpr char kChildVariable[] = "SORUVEKA_PLACEMENT_CLIENT";
// What the child prints: the window's outer frame and its screen's area, logical pixels.
constexpr char kChildReport[] = "placed %d %d %d %d on %d %d %d %d\n";
// How long a child may take: a deadline, not a measure.
constexpr int kChildDeadlineMs = 60000;
constexpr int kWindowSystemDeadlineMs = 10000;

// Qt's offscreen platform scales by the ratio of these two, as a Windows display
// set to more than 100 % does.
constexpr int kBaseDpi = 96;

int runChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QList<QByteArray> size = qgetenv(kChildVariable).split('x');
    if (size.size() != 2)
        return 2;
    QWidget window;
    window.setFixedSize(size[0].toInt(), size[1].toInt());
    QtToolkit toolkit;
    toolkit.centreWindow(window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, kWindowSystemDeadlineMs))
        return 3;
    QCoreApplication::processEvents();
    const QRect frame = window.frameGeometry();
    const QRect area = window.screen()->availableGeometry();
    std::printf(kChildReport, frame.x(), frame.y(), frame.width(), frame.height(), area.x(), area.y(), area.width(), area.height());
    return 0;
}

}  // namespace

// Every window opens inside the available area of its screen: centred where it fits,
// and with its title bar on the screen where it does not, at any scale.
class tst_WindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void placedTopLeft_data()
    {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");

        const QRect screen(0, 0, 1280, 800);
        // 1280 * 15 / 2 - 400 * 15 / 2 = 6600 twips, 440 px; 800 * 15 / 2 - 300 * 15 / 2 = 3750 twips, 250 px.
        QTest::newRow("fits: centred on the screen") << QSize(400, 300) << screen << QRect(0, 0, 1280, 760) << QPoint(440, 250);
        QTest::newRow("odd sizes: twips rounded as centring rounds them") << QSize(301, 199) << screen << screen << QPoint(489, 300);
        // Centred, the bottom would lie under a task bar 40 px high: lifted just above it.
        QTest::newRow("above a task bar") << QSize(400, 740) << screen << QRect(0, 0, 1280, 760) << QPoint(440, 20);
        QTest::newRow("beside a task bar on the left") << QSize(1200, 300) << screen << QRect(100, 0, 1180, 800) << QPoint(100, 250);
        QTest::newRow("exactly the area") << QSize(1280, 760) << screen << QRect(0, 0, 1280, 760) << QPoint(0, 0);
        QTest::newRow("taller than the area: at its top, still centred across")
            << QSize(400, 900) << screen << QRect(0, 0, 1280, 760) << QPoint(440, 0);
        QTest::newRow("wider than the area: at its left") << QSize(1400, 300) << screen << QRect(0, 0, 1280, 760) << QPoint(0, 250);
        QTest::newRow("larger both ways: at the area's top-left")
            << QSize(1400, 900) << screen << QRect(0, 30, 1280, 770) << QPoint(0, 30);
        // A second screen to the right of the first.
        QTest::newRow("on a screen beside the primary") << QSize(400, 300) << QRect(1280, 0, 1024, 768)
                                                        << QRect(1280, 0, 1024, 728) << QPoint(1280 + 312, 234);
        QTest::newRow("larger than a screen beside the primary")
            << QSize(1100, 800) << QRect(1280, 0, 1024, 768) << QRect(1280, 0, 1024, 728) << QPoint(1280, 0);
    }
    void placedTopLeft()
    {
        QFETCH(QSize, outer);
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        QCOMPARE(::placedTopLeft(outer, screen, available), topLeft);
    }

    // The real window on Qt's offscreen platform with a screen of the size and scale
    // given, in a child of this program; the frame that platform draws is a pixel or
    // two wide, so a window's title bar is its frame's top edge.
    void onScreen_data()
    {
        QTest::addColumn<QSize>("screenPx");  // the display's own pixels
        QTest::addColumn<int>("percent");     // the display's scale
        QTest::addColumn<QSize>("client");    // logical pixels
        QTest::addColumn<QPoint>("topLeft");  // of the outer frame, logical pixels

        // 1280 x 800 at 150 % is 853 x 533 logical pixels. The main window with its menu
        // bar (578 x 520) fits, with a frame of one logical pixel; with a real title bar
        // it is taller.
        QTest::newRow("1280x800 at 150 %: main window fits") << QSize(1280, 800) << 150 << QSize(578, 520) << QPoint(136, 5);
        QTest::newRow("1280x800 at 150 %: taller") << QSize(1280, 800) << 150 << QSize(578, 550) << QPoint(136, 0);
        QTest::newRow("1280x800 at 150 %: blood-type window fits") << QSize(1280, 800) << 150 << QSize(424, 322) << QPoint(213, 104);
        QTest::newRow("1280x800 at 150 %: larger both ways") << QSize(1280, 800) << 150 << QSize(900, 600) << QPoint(0, 0);
        // 1600 x 1200 at 200 % is 800 x 600; the era table (423 x 565) and its title bar.
        QTest::newRow("1600x1200 at 200 %: era table fits") << QSize(1600, 1200) << 200 << QSize(423, 565) << QPoint(187, 16);
        QTest::newRow("1600x1200 at 200 %: taller") << QSize(1600, 1200) << 200 << QSize(423, 640) << QPoint(187, 0);
        QTest::newRow("1600x1200 at 200 %: wider") << QSize(1600, 1200) << 200 << QSize(820, 300) << QPoint(0, 149);
        QTest::newRow("1024x768 at 100 %: main window fits") << QSize(1024, 768) << 100 << QSize(578, 520) << QPoint(221, 122);
        QTest::newRow("1024x768 at 100 %: larger both ways") << QSize(1024, 768) << 100 << QSize(1100, 800) << QPoint(0, 0);
    }
    void onScreen()
    {
        QFETCH(QSize, screenPx);
        QFETCH(int, percent);
        QFETCH(QSize, client);
        QFETCH(QPoint, topLeft);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QJsonObject screen;
        screen.insert(u"name", QStringLiteral("display"));
        screen.insert(u"x", 0);
        screen.insert(u"y", 0);
        screen.insert(u"width", screenPx.width());
        screen.insert(u"height", screenPx.height());
        screen.insert(u"logicalDpi", kBaseDpi * percent / 100);
        screen.insert(u"logicalBaseDpi", kBaseDpi);
        screen.insert(u"dpr", 1.0);
        QJsonObject platform;
        platform.insert(u"screens", QJsonArray{screen});
        QFile config(dir.filePath(QStringLiteral("screen.json")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QJsonDocument(platform).toJson());
        config.close();

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("%1x%2").arg(client.width()).arg(client.height()));
        // Named from the child's own folder: the platform's arguments are parted at
        // colons, which a Windows path holds after its drive letter.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=screen.json"));
        child.setWorkingDirectory(dir.path());
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList{});
        QVERIFY(child.waitForFinished(kChildDeadlineMs));
        const QByteArray output = child.readAllStandardOutput();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(QStringLiteral("status %1: ").arg(child.exitCode()) + QString::fromUtf8(output + child.readAllStandardError())));

        int x = 0, y = 0, width = 0, height = 0, areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
        const int read = std::sscanf(output.constData(), kChildReport, &x, &y, &width, &height, &areaX, &areaY, &areaWidth, &areaHeight);
        QVERIFY2(read == 8, output.constData());
        const QRect frame(x, y, width, height);
        const QRect area(areaX, areaY, areaWidth, areaHeight);
        QCOMPARE(area.size(), QSize(screenPx.width() * 100 / percent, screenPx.height() * 100 / percent));
        QCOMPARE(frame.topLeft(), topLeft);
        // The title bar (the frame's top edge) is on the screen whatever the size.
        QVERIFY2(area.contains(QPoint(frame.left() + 1, frame.top())), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        if (frame.width() <= area.width() && frame.height() <= area.height())
            QVERIFY(area.contains(frame));
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        return runChild(argc, argv);
    QApplication app(argc, argv);
    tst_WindowPlacement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplacement.moc"
