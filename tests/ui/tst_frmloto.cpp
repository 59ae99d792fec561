/*
 * Exercises the real frmLOTO window on fake services: its look and geometry, its keyboard and
 * accessibility behaviour, and whole runs of the roulette behind it. Before each test the fakes
 * are set back, and the window is built on first use and destroyed afterwards. Layout and
 * single-click tests use the plain window, while most tests that follow a run build one in manual
 * drive and push it forward by moving the fake clock to the run's next deadline. What the run does
 * is then read back from the controls, found by object name, and from the run's own state. Two
 * tests start a real event loop to see that closing the window ends the program.
 */
#include "EventCounter.h"
#include "FakeServices.h"
#include "RunDriver.h"
#include "ShownPixels.h"

#include "profile/ModMain.h"
#include "toolkit/AppServices.h"
#include "ui/accessible/AccessibleFactory.h"
#include "ui/design/BgrColor.h"
#include "ui/design/FontFaces.h"
#include "ui/design/Fonts.h"
#include "ui/widgets/DiscShape.h"
#include "ui/windows/frmLOTO.h"
#include "ui/windows/frmSetting.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using Control = RouletteBoard::Control;
// Lets the enum travel through a test table's columns as a QVariant. The macro specialises a Qt
// template at global scope, so it has to stand outside the anonymous namespace below.
Q_DECLARE_METATYPE(Control)
Q_DECLARE_METATYPE(FillStyle)
Q_DECLARE_METATYPE(BorderStyle)

namespace {

constexpr quint32 kBlue = RouletteBoard::kBlue;
// The tests read a red border as the sign of a marked or lit disc, and blue as the sign of one at
// rest.
constexpr quint32 kRed = RouletteBoard::kRed;

// What the run does first once the guide's box has closed.
enum class After { MarkerMoves, PhaseEnds, PhaseGoesOn, NextSet };

}  // namespace

// Qt Test runs the private slots one by one. A slot ending in _data fills the table for the slot
// of the same name, which then runs once per row, with init() and cleanup() around each row. The
// fakes m_clock, m_random, m_toolkit and m_modMain are reached by the window through m_services,
// so a test can prepare them first and look at them afterwards.
class TestFrmLoto : public QObject, protected FakeServices {
    Q_OBJECT

private:
    // Null until window() or manualWindow() is called. References to the window or its controls
    // are good only until the next reset or replacement.
    std::unique_ptr<frmLOTO> m_window;

    // Builds the window on first call and hands out the same one after that, so a test can still
    // change the fakes before the window loads.
    frmLOTO& window()
    {
        if (!m_window)
            m_window = std::make_unique<frmLOTO>(m_services);
        return *m_window;
    }
    // Searches all descendants, so controls inside frames are found as well. Because it goes
    // through window(), a call made before manualWindow() would build a plain, timer-driven
    // window. With no match it warns with the name and gives nullptr.
    template <typename T>
    T* find(const QString& name)
    {
        T* found = window().findChild<T*>(name);
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }
    // Keyboard tests need a window that is really active, since QApplication::focusWidget() is
    // null otherwise. Gives nullptr when activation times out.
    QWidget* showAndFocus()
    {
        frmLOTO& w = window();
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w))
            return nullptr;
        return QApplication::focusWidget();
    }

    // A run through the real window, driven by hand on the fake clock.
    frmLOTO& manualWindow()
    {
        // Replaces any window made before, so call it first and fetch controls afterwards. In
        // manual drive the run moves only when the test calls advance(), which makes every step
        // repeatable and takes no real waiting.
        m_window = std::make_unique<frmLOTO>(m_services, nullptr, RouletteRun::Drive::Manual);
        return *m_window;
    }
    // Steps the window's run along the fake clock until the predicate holds. The bool has to be
    // checked, because a run that never gets there is a failure of the test.
    bool advanceUntil(frmLOTO& w, const std::function<bool()>& done) { return advanceRunUntil(w.run(), m_clock, done); }
    // What a user sees of a run, and where the run stands.
    QStringList runPicture()
    {
        // Gathers the disc borders, the result texts, the enabled states and the run's own
        // counters into one list, so a single comparison shows whether anything at all has moved.
        // The disc string has one letter per disc: with only disc 2 marked it starts "bbRbb".
        QStringList picture;
        QString discs;
        for (int i = 0; i < 31; ++i)
            discs += find<DiscShape>(QStringLiteral(u"shLOTO_No(%1)").arg(i))->borderColor() == kRed ? u'R' : u'b';
        picture << discs;
        for (const QString& name : {u"lbansbox(0)"_qs, u"lbansbox(1)"_qs, u"lbansbox(2)"_qs, u"Label6"_qs})
            picture << find<QLabel>(name)->text();
        for (const QString& name : {u"comStart"_qs, u"comStop"_qs, u"comSet"_qs, u"Frame1"_qs, u"frWeit(0)"_qs})
            picture << name + (find<QWidget>(name)->isEnabled() ? u"+"_qs : u"-"_qs);
        const RouletteRun& run = m_window->run();
        picture << QStringLiteral("state %1 set %2 cycle %3 stop %4")
                       .arg(int(run.state()))
                       .arg(run.currentSet())
                       .arg(run.flashCycle())
                       .arg(run.isStopFlagSet());
        return picture;
    }
    // Index of the first disc with a red border, or -1 when there is none. It names the marker
    // only during a chase, since a flash can light several discs at once.
    int markerDisc()
    {
        for (int i = 0; i < 31; ++i)
            if (find<DiscShape>(QStringLiteral(u"shLOTO_No(%1)").arg(i))->borderColor() == kRed)
                return i;
        return -1;
    }

    // Reads a result box back into its five numbers: " 7   12   3   28   19" gives 7, 12, 3, 28,
    // 19. Any other text, such as the starting "LOTO Number 1", gives an empty list, so a size of
    // 5 also proves the spacing of the text.
    static QList<int> setOf(const QString& text)
    {
        static const QRegularExpression format(QStringLiteral(u"^ (\\d+)   (\\d+)   (\\d+)   (\\d+)   (\\d+)$"));
        const QRegularExpressionMatch match = format.match(text);
        QList<int> numbers;
        if (!match.hasMatch())
            return numbers;
        // Capture 0 is the whole match, so the numbers are captures 1 to 5.
        for (int i = 1; i <= 5; ++i)
            numbers << match.captured(i).toInt();
        return numbers;
    }

private slots:
    // As the program's main does once the application object exists.
    void initTestCase()
    {
        // Both installations have to come before the first window, so that its controls are made
        // with the accessible interfaces and font substitutes in place.
        AccessibleFactory::install();
        installFontSubstitutions();
        // With this off, closing a window in a test asks for no quit. The two tests that run
        // exec() switch it on for themselves and off again.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init()
    {
        // The clock is not set back here, so tests compare its readings with one taken earlier in
        // the same test and never with fixed times.
        m_modMain = ModMain{};
        // Drops the recorded boxes and clipboard operations along with any onMessageBox callback,
        // which may hold references to locals of a test that has ended.
        m_toolkit = RecordingToolkit{};
        // Each test draws the same numbers whichever tests ran before it.
        m_random = ScriptedRandom{};
    }
    // The window goes before the next init() renews the fakes it was built on, and the next test
    // starts from a freshly loaded one.
    void cleanup() { m_window.reset(); }

    void loadSetsSharedStateAndCentres()
    {
        // Both values differ from what the load is expected to write, so the checks below can't
        // pass on leftovers.
        m_modMain.Back_Color = 0x123456;
        m_modMain.Brad_Flag = true;
        frmLOTO& w = window();
        QCOMPARE(m_modMain.Back_Color, quint32{0xC0FFC0});
        QCOMPARE(m_modMain.Brad_Flag, false);
        // 0xC0FFC0 reads the same with red and blue exchanged, so this check says nothing about
        // byte order. The result box colours further down do.
        QCOMPARE(w.palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
        // Comparing the whole list also shows that the window was centred exactly once.
        QCOMPARE(m_toolkit.centred, QList<QWidget*>{&w});
        QCOMPARE(w.isStopFlagSet(), false);
    }

    void clientAreaIsFixed()
    {
        frmLOTO& w = window();
        QCOMPARE(w.centralWidget()->size(), QSize(578, 499));  // 8670 x 7485 twips
        w.show();
        // Measured again after show(), when the menu bar and the layout have taken their places
        // and could have squeezed the client area.
        QCOMPARE(w.centralWidget()->size(), QSize(578, 499));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.size(), w.minimumSize());
        // The client area starts right below the menu bar, so the bar's height comes on top of the
        // 499 pixels and is not taken out of them.
        QCOMPARE(w.centralWidget()->y(), w.menuBar()->height());
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QCOMPARE(w.windowTitle(), QStringLiteral(u"ぽるかな　－SORUVEKA当選番号予想ソフト－"));
        QVERIFY(!w.windowIcon().isNull());
        // The icon has to carry both sizes itself; a single one would be scaled by the system
        // where the other is wanted.
        QVERIFY(w.windowIcon().availableSizes().contains(QSize(16, 16)));
        QVERIFY(w.windowIcon().availableSizes().contains(QSize(32, 32)));
    }

    void discGrid_data()
    {
        QTest::addColumn<int>("disc");
        QTest::addColumn<QRect>("discPx");
        QTest::addColumn<QRect>("labelPx");
        // px = twips / 15, rounded down.
        QTest::newRow("disc 0, row 0 column 0") << 0 << QRect(40, 48, 27, 27) << QRect(41, 52, 27, 27);
        // Up to disc 23 the row is the index divided by 6 and the column is the remainder: disc 5
        // is row 0, column 5, and disc 23 is row 3, column 5.
        QTest::newRow("disc 5, end of row 0") << 5 << QRect(273, 48, 27, 27) << QRect(274, 52, 27, 27);
        QTest::newRow("disc 6, start of row 1") << 6 << QRect(40, 93, 27, 27) << QRect(41, 98, 27, 27);
        QTest::newRow("disc 23, end of row 3") << 23 << QRect(273, 184, 27, 27) << QRect(274, 188, 27, 27);
        QTest::newRow("disc 24, start of row 4") << 24 << QRect(40, 229, 27, 27) << QRect(41, 234, 27, 27);
        // By the six-per-row rule disc 30 would open a sixth row. It stands as a seventh disc in
        // row 4 instead: 4800 / 15 = 320, and 3440 / 15 = 229.33, cut to 229.
        QTest::newRow("disc 30 at 4800, 3440") << 30 << QRect(320, 229, 27, 27) << QRect(321, 234, 27, 27);
    }
    void discGrid()
    {
        QFETCH(int, disc);
        QFETCH(QRect, discPx);
        QFETCH(QRect, labelPx);
        auto* shape = find<DiscShape>(QStringLiteral(u"shLOTO_No(%1)").arg(disc));
        auto* label = find<QLabel>(QStringLiteral(u"lbNo(%1)").arg(disc));
        QVERIFY(shape && label);
        QCOMPARE(shape->geometry(), discPx);
        QCOMPARE(label->geometry(), labelPx);
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        // Geometry is relative to the parent, so the two rectangles can be set against each other
        // only when both widgets share one.
        QVERIFY(label->parentWidget() == shape->parentWidget());
    }

    void discGridRows()
    {
        // Counts the discs at each height. A missing key starts at 0, and QMap keeps its keys
        // sorted, so keys() lists the rows from top to bottom and values() follows in the same
        // order.
        QMap<int, int> discsPerTop;
        for (int i = 0; i < 31; ++i)
            ++discsPerTop[find<DiscShape>(QStringLiteral(u"shLOTO_No(%1)").arg(i))->y()];
        QCOMPARE(discsPerTop.keys(), (QList<int>{48, 93, 138, 184, 229}));
        // Four rows of 6 and one of 7 make the 31 discs.
        QCOMPARE(discsPerTop.values(), (QList<int>{6, 6, 6, 6, 7}));
    }

    void discNumbers()
    {
        const QStringList fullWidth{u"１"_qs, u"２"_qs, u"３"_qs, u"４"_qs, u"５"_qs, u"６"_qs, u"７"_qs, u"８"_qs, u"９"_qs};
        for (int i = 0; i < 31; ++i) {
            // Numbers 1 to 9 are written with full-width digits and the rest with plain ones:
            // index 8 shows "９", index 9 shows "10".
            const QString expected = i < 9 ? fullWidth[i] : QString::number(i + 1);
            QCOMPARE(find<QLabel>(QStringLiteral(u"lbNo(%1)").arg(i))->text(), expected);
        }
    }

    void discsAtStart()
    {
        for (int i = 0; i < 31; ++i) {
            auto* disc = find<DiscShape>(QStringLiteral(u"shLOTO_No(%1)").arg(i));
            QCOMPARE(disc->borderColor(), kBlue);
            QCOMPARE(disc->fillColor(), kBlue);
            QCOMPARE(disc->borderWidth(), 3);
            QCOMPARE(disc->fillStyle(), FillStyle::Transparent);
            QCOMPARE(disc->borderStyle(), BorderStyle::Solid);
            // The board's own getter has to agree with the widget, since the other tests read the
            // colour from either of them.
            QCOMPARE(window().discBorderColor(i), kBlue);
        }
    }

    void controlsByName()
    {
        QStringList widgets{u"comStart"_qs, u"comStop"_qs, u"comSet"_qs, u"Frame1"_qs, u"Option2(0)"_qs, u"Option2(1)"_qs,
                            u"Label1"_qs, u"Label2"_qs, u"Label3"_qs, u"Label4"_qs, u"Label5"_qs, u"Label6"_qs, u"Label7"_qs,
                            u"Image1"_qs, u"Line1(0)"_qs, u"Line1(1)"_qs};
        for (int i = 0; i < 3; ++i)
            widgets << QStringLiteral(u"lbansbox(%1)").arg(i);
        // The frames count from 0 but the option names count their group from 1, so frame
        // frWeit(1) holds opWeit2(0) to opWeit2(2).
        for (int g = 0; g < 4; ++g) {
            widgets << QStringLiteral(u"frWeit(%1)").arg(g);
            for (int i = 0; i < 3; ++i)
                widgets << QStringLiteral(u"opWeit%1(%2)").arg(g + 1).arg(i);
        }
        for (int i = 0; i < 31; ++i)
            widgets << QStringLiteral(u"shLOTO_No(%1)").arg(i) << QStringLiteral(u"lbNo(%1)").arg(i);
        // Exactly one widget per name: findChild() would quietly pick one of two duplicates, and a
        // test could then look at the wrong control.
        for (const QString& name : widgets)
            QVERIFY2(window().findChildren<QWidget*>(name).size() == 1, qPrintable(name));
        QVERIFY(find<QMenu>(QStringLiteral(u"mnu_file")));
        QVERIFY(find<QAction>(QStringLiteral(u"mnu_End")));
        QVERIFY(find<QAction>(QStringLiteral(u"mnu_Loto")));
    }

    void layoutOfControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("px");
        QTest::newRow("comStart") << u"comStart"_qs << QRect(35, 297, 84, 84);
        QTest::newRow("comStop") << u"comStop"_qs << QRect(35, 396, 84, 84);
        QTest::newRow("comSet") << u"comSet"_qs << QRect(134, 397, 84, 84);
        QTest::newRow("Frame1") << u"Frame1"_qs << QRect(134, 295, 84, 84);
        // Positions of controls in a frame are relative to that frame. This one ends at 13 + 65 =
        // 78 across and 50 + 28 = 78 down, inside the 84 pixel square of Frame1.
        QTest::newRow("Option2(1) in Frame1") << u"Option2(1)"_qs << QRect(13, 50, 65, 28);
        QTest::newRow("frWeit(3)") << u"frWeit(3)"_qs << QRect(416, 389, 142, 93);
        QTest::newRow("opWeit2(2) in frWeit(1)") << u"opWeit2(2)"_qs << QRect(14, 62, 121, 17);
        QTest::newRow("lbansbox(2)") << u"lbansbox(2)"_qs << QRect(364, 125, 180, 30);
        QTest::newRow("Label6") << u"Label6"_qs << QRect(501, 171, 44, 36);
        QTest::newRow("Image1") << u"Image1"_qs << QRect(373, 195, 200, 100);
        // The two lines are one pixel high and lie directly on each other, grey at y 0 and white
        // at y 1, which together look like an engraved edge.
        QTest::newRow("Line1(1) grey") << u"Line1(1)"_qs << QRect(1, 0, 562, 1);
        QTest::newRow("Line1(0) white") << u"Line1(0)"_qs << QRect(1, 1, 562, 1);
    }
    void layoutOfControls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, px);
        auto* widget = find<QWidget>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), px);
    }

    void captionLabelsFitAndStand()
    {
        auto* label7 = find<QLabel>(QStringLiteral(u"Label7"));
        QCOMPARE(label7->pos(), QPoint(20, 14));
        // The label is as large as its text needs. That depends on the font the system has, so the
        // size is checked against the hint and not against fixed pixels.
        QCOMPARE(label7->size(), label7->sizeHint());
        QCOMPARE(label7->text(), QStringLiteral(u"抽選予想ルーレット"));
        QCOMPARE(find<QLabel>(QStringLiteral(u"Label4"))->pos(), QPoint(333, 132));
        QCOMPARE(find<QLabel>(QStringLiteral(u"Label4"))->text(), QStringLiteral(u"３組"));
        QCOMPARE(find<QLabel>(QStringLiteral(u"Label5"))->text(), QStringLiteral(u"本日のラッキー数字"));
    }

    void captionsFontsAndColours()
    {
        QCOMPARE(find<QPushButton>(QStringLiteral(u"comStart"))->text(), QStringLiteral(u"Start"));
        QCOMPARE(find<QPushButton>(QStringLiteral(u"comSet"))->text(), QStringLiteral(u"設定"));
        QCOMPARE(find<QRadioButton>(QStringLiteral(u"Option2(1)"))->text(), QStringLiteral(u"手　動"));
        QCOMPARE(find<QRadioButton>(QStringLiteral(u"opWeit2(2)"))->text(), QStringLiteral(u"大切な人の記念日"));
        QCOMPARE(find<QGroupBox>(QStringLiteral(u"frWeit(2)"))->title(), QStringLiteral(u"ウエイト３"));
        QCOMPARE(find<QGroupBox>(QStringLiteral(u"Frame1"))->title(), QStringLiteral(u"操作方法"));

        // QFont::family() gives the family that was asked for, even where the system lacks it.
        // What is really drawn is asked of QFontInfo further down.
        const QFont start = find<QPushButton>(QStringLiteral(u"comStart"))->font();
        QCOMPARE(start.family(), QStringLiteral(u"Times New Roman"));
        QCOMPARE(start.pointSizeF(), 12.0);
        QVERIFY(start.bold());
        const QFont set = find<QPushButton>(QStringLiteral(u"comSet"))->font();
        QCOMPARE(set.family(), QStringLiteral(u"ＭＳ Ｐゴシック"));
        QVERIFY(set.bold());
        const QFont row = find<QLabel>(QStringLiteral(u"Label2"))->font();
        QCOMPARE(row.pointSizeF(), 9.75);
        QVERIFY(!row.bold());
        const QFont box = find<QLabel>(QStringLiteral(u"lbansbox(0)"))->font();
        QCOMPARE(box.pointSizeF(), 14.25);
        QVERIFY(box.bold() && box.italic());
        QCOMPARE(find<QLabel>(QStringLiteral(u"Label6"))->font().pointSizeF(), 20.25);
        // The platform's own stand-ins, best first: IPAPGothic on Linux, MS PGothic on Windows.
        // Qt keeps substitutes in lower case.
        QCOMPARE(QFont::substitutes(QStringLiteral(u"ＭＳ Ｐゴシック")).value(0), gothicStandIns().value(0).toLower());
        QCOMPARE(QFont::substitutes(QStringLiteral(u"Times New Roman")).value(0), serifStandIns().value(0).toLower());
        // Drawn in the design face where the system has it (a Japanese Windows, the Wine
        // prefix of the tests), else in the first stand-in it has.
        const QStringList families = QFontDatabase::families();
        const QStringList gothics = QStringList{QString::fromUtf16(kGothicFace)} + gothicStandIns();
        const auto drawnIn = std::find_if(gothics.cbegin(), gothics.cend(),
                                          [&families](const QString& face) { return families.contains(face, Qt::CaseInsensitive); });
        // With none of these faces installed there is nothing definite to expect, so the check is
        // passed over.
        if (drawnIn != gothics.cend())
            QCOMPARE(QFontInfo(set).family().toLower(), drawnIn->toLower());
        if (QFontDatabase::families().contains(QStringLiteral(u"Liberation Serif")))
            QCOMPARE(QFontInfo(start).family(), QStringLiteral(u"Liberation Serif"));

        // Values in BGR order, with red in the lowest byte: 0x0080FF is red 0xFF, green 0x80 and
        // blue 0, an orange.
        const std::array<quint32, 3> boxText{0xFF8080, 0x0080FF, 0xFF00FF};
        for (int i = 0; i < 3; ++i) {
            auto* label = find<QLabel>(QStringLiteral(u"lbansbox(%1)").arg(i));
            QCOMPARE(label->text(), QStringLiteral(u"LOTO Number %1").arg(i + 1));
            QCOMPARE(label->palette().color(QPalette::WindowText), colorFromBgr(boxText[static_cast<std::size_t>(i)]));
            QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::white));
            // Without this flag the label would leave its background unpainted and the white in
            // its palette would not show.
            QVERIFY(label->autoFillBackground());
        }
        auto* lucky = find<QLabel>(QStringLiteral(u"Label6"));
        QCOMPARE(lucky->text(), QStringLiteral(u"00"));
        QCOMPARE(lucky->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(find<QWidget>(QStringLiteral(u"Line1(1)"))->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    }

    void framesAndOptionsTakeBackColor()
    {
        // Called for its effect: loading the window writes Back_Color, which the next line reads.
        // In the other order the expected colour would be the one from before the load.
        window();
        const QColor back = colorFromBgr(m_modMain.Back_Color);
        QStringList names{u"Frame1"_qs, u"Option2(0)"_qs, u"Option2(1)"_qs};
        for (int g = 0; g < 4; ++g) {
            names << QStringLiteral(u"frWeit(%1)").arg(g);
            for (int i = 0; i < 3; ++i)
                names << QStringLiteral(u"opWeit%1(%2)").arg(g + 1).arg(i);
        }
        for (const QString& name : names)
            QVERIFY2(find<QWidget>(name)->palette().color(QPalette::Window) == back, qPrintable(name));
    }

    void logoAtItsOwnSize()
    {
        auto* image = find<QLabel>(QStringLiteral(u"Image1"));
        const QPixmap logo = image->pixmap();
        QCOMPARE(logo.size(), QSize(200, 100));
        QVERIFY(!image->hasScaledContents());
        const QImage pixels = logo.toImage();
        QCOMPARE(qAlpha(pixels.pixel(199, 99)), 0);   // the corner is the transparent colour
        QCOMPARE(qAlpha(pixels.pixel(30, 50)), 255);  // on the panel
    }

    void startSelectionsAndBoard()
    {
        frmLOTO& w = window();
        // One option for each of the four weight groups and one for the mode. The loop goes
        // through all the radio buttons, so a second checked option in a group fails as surely as
        // a missing one.
        const QStringList selected{u"opWeit1(0)"_qs, u"opWeit2(1)"_qs, u"opWeit3(1)"_qs, u"opWeit4(0)"_qs, u"Option2(1)"_qs};
        for (QRadioButton* option : w.findChildren<QRadioButton*>())
            QCOMPARE(option->isChecked(), selected.contains(option->objectName()));
        // Each entry is the index of the checked option in its group: opWeit1(0), opWeit2(1),
        // opWeit3(1) and opWeit4(0) give 0, 1, 1, 0.
        QCOMPARE(w.weights(), (WeightChoices{0, 1, 1, 0}));
        QVERIFY(!w.isFullyAutomatic());
        for (QWidget* control : w.findChildren<QWidget*>())
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));

        // Options are exclusive within their own frame only.
        find<QRadioButton>(QStringLiteral(u"opWeit1(2)"))->click();
        find<QRadioButton>(QStringLiteral(u"Option2(0)"))->click();
        QVERIFY(!find<QRadioButton>(QStringLiteral(u"opWeit1(0)"))->isChecked());
        QVERIFY(find<QRadioButton>(QStringLiteral(u"opWeit2(1)"))->isChecked());
        QVERIFY(!find<QRadioButton>(QStringLiteral(u"Option2(1)"))->isChecked());
        // Only the first entry has changed, from 0 to 2, although the mode was clicked as well.
        QCOMPARE(w.weights(), (WeightChoices{2, 1, 1, 0}));
        QVERIFY(w.isFullyAutomatic());
    }

    void boardControls_data()
    {
        QTest::addColumn<Control>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("comStart") << Control::startButton << u"comStart"_qs;
        QTest::newRow("comStop") << Control::stopButton << u"comStop"_qs;
        QTest::newRow("comSet") << Control::settingsButton << u"comSet"_qs;
        QTest::newRow("frWeit0") << Control::weightGroup0 << u"frWeit(0)"_qs;
        QTest::newRow("frWeit1") << Control::weightGroup1 << u"frWeit(1)"_qs;
        QTest::newRow("frWeit2") << Control::weightGroup2 << u"frWeit(2)"_qs;
        QTest::newRow("frWeit3") << Control::weightGroup3 << u"frWeit(3)"_qs;
        QTest::newRow("Frame1") << Control::modeGroup << u"Frame1"_qs;
    }
    void boardControls()
    {
        QFETCH(Control, control);
        QFETCH(QString, name);
        frmLOTO& w = window();
        // Switches one control off and expects all its siblings to stay on, so a wrong pairing of
        // enum value and widget shows up on both sides.
        w.setControlEnabled(control, false);
        // Direct children only: options inside a disabled frame are disabled with it and would
        // break the rule that just the named widget differs.
        for (QWidget* widget : w.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(widget->isEnabled() == (widget->objectName() != name), qPrintable(widget->objectName()));
        // The three buttons are not group boxes, so for their rows the search gives null and the
        // block is skipped.
        if (auto* frame = w.findChild<QGroupBox*>(name)) {
            // The options are never switched off one by one. Qt disables children together with
            // their parent, and that is what locks a group.
            for (QRadioButton* option : frame->findChildren<QRadioButton*>())
                QVERIFY(!option->isEnabled());
        }
        w.setControlEnabled(control, true);
        QVERIFY(find<QWidget>(name)->isEnabled());
    }

    void boardTexts()
    {
        frmLOTO& w = window();
        // The board counts its result boxes from 0, so 1 is the middle box. Its neighbour must
        // keep the starting text.
        w.setResultText(1, QStringLiteral(u" 7   12   3   28   19"));
        w.setLuckyText(QStringLiteral(u"5"));
        QCOMPARE(find<QLabel>(QStringLiteral(u"lbansbox(1)"))->text(), QStringLiteral(u" 7   12   3   28   19"));
        // The accessible name has to follow the text, or a screen reader would go on reading the
        // old result.
        QCOMPARE(find<QLabel>(QStringLiteral(u"lbansbox(1)"))->accessibleName(), QStringLiteral(u" 7   12   3   28   19"));
        QCOMPARE(find<QLabel>(QStringLiteral(u"lbansbox(0)"))->text(), QStringLiteral(u"LOTO Number 1"));
        QCOMPARE(find<QLabel>(QStringLiteral(u"Label6"))->text(), QStringLiteral(u"5"));
        QCOMPARE(find<QLabel>(QStringLiteral(u"Label6"))->accessibleName(), QStringLiteral(u"5"));

        w.setDiscStyles(4, FillStyle::Solid, BorderStyle::Solid);
        w.setDiscFillColor(4, kRed);
        w.setDiscBorderColor(4, kRed);
        auto* disc = find<DiscShape>(QStringLiteral(u"shLOTO_No(4)"));
        QCOMPARE(disc->fillStyle(), FillStyle::Solid);
        QCOMPARE(disc->fillColor(), kRed);
        QCOMPARE(w.discBorderColor(4), kRed);
        // The disc next to it keeps its colour, so the index was not off by one.
        QCOMPARE(w.discBorderColor(3), kBlue);
    }

    void resultTextsSelectable()
    {
        for (const QString& name : {u"lbansbox(0)"_qs, u"lbansbox(1)"_qs, u"lbansbox(2)"_qs, u"Label6"_qs}) {
            auto* label = find<QLabel>(name);
            // Selectable text lets the user copy a result out of the window.
            QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
            // Reached by Tab too, after the window's controls.
            QCOMPARE(label->focusPolicy(), Qt::StrongFocus);
        }
    }

    void tabOrderAndFirstFocus()
    {
        QWidget* first = showAndFocus();
        QVERIFY(first);
        QCOMPARE(first->objectName(), QStringLiteral(u"comSet"));
        // Starts with the stop after comSet, which has the focus first, and ends on comSet again,
        // so the list is one full round. Each radio group appears once, by its checked option.
        const QStringList expected{u"comStart"_qs, u"opWeit1(0)"_qs, u"opWeit2(1)"_qs, u"opWeit3(1)"_qs, u"opWeit4(0)"_qs,
                                   u"comStop"_qs, u"Option2(1)"_qs, u"lbansbox(0)"_qs, u"lbansbox(1)"_qs,
                                   u"lbansbox(2)"_qs, u"Label6"_qs, u"comSet"_qs};
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            // The focus widget is asked for anew at each press, because the key has to go to the
            // control that the previous Tab reached.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);

        // Backwards as well.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral(u"Label6"));
    }

    void weightGroupIsOneTabStop()
    {
        QVERIFY(showAndFocus());
        // Two presses: from comSet to comStart, then into the first weight group.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral(u"opWeit1(0)"));
        // The arrow keys move the selection within the group...
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // In an exclusive group the arrow key moves the focus and the check mark together, so the
        // choice changes without a press of Space.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral(u"opWeit1(1)"));
        QVERIFY(find<QRadioButton>(QStringLiteral(u"opWeit1(1)"))->isChecked());
        QCOMPARE(window().weights()[0], 1);
        // ...and Tab leaves it for the next group, and comes back to the new selection.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // One Tab goes past opWeit1(2), the remaining option of the group.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral(u"opWeit2(1)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral(u"opWeit1(1)"));
        // Space on the mode group by keyboard.
        find<QRadioButton>(QStringLiteral(u"Option2(1)"))->setFocus();
        // Key_Up goes from Option2(1) to Option2(0) and checks it, which turns on the fully
        // automatic mode.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(window().isFullyAutomatic());
    }

    void menus()
    {
        frmLOTO& w = window();
        auto* file = find<QMenu>(QStringLiteral(u"mnu_file"));
        QCOMPARE(file->title(), QStringLiteral(u"ファイル(&Fﾊ)"));
        // 履歴 above 終了, with an access key of its own.
        QCOMPARE(file->actions(), (QList<QAction*>{find<QAction>(QStringLiteral(u"mnu_History")),
                                                   find<QAction>(QStringLiteral(u"mnu_End"))}));
        QCOMPARE(find<QAction>(QStringLiteral(u"mnu_History"))->text(), QStringLiteral(u"履歴(&Hｸ)"));
        QCOMPARE(find<QAction>(QStringLiteral(u"mnu_End"))->text(), QStringLiteral(u"終了(&Xｻ)"));
        auto* loto = find<QAction>(QStringLiteral(u"mnu_Loto"));
        QCOMPARE(loto->text(), QStringLiteral(u"宝くじ当選番号案内(&Lﾘ)"));
        // An action without a submenu, standing directly in the menu bar: one click triggers it.
        QVERIFY(loto->menu() == nullptr);
        QCOMPARE(w.menuBar()->actions(), (QList<QAction*>{file->menuAction(), loto}));
    }

    void exitEndsTheProgram_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Exit") << true;
        QTest::newRow("close box") << false;
    }
    void exitEndsTheProgram()
    {
        QFETCH(bool, byMenu);
        frmLOTO& w = window();
        w.show();
        // On for the length of this exec() only, so that closing the last window ends the loop as
        // it does in the program.
        QApplication::setQuitOnLastWindowClosed(true);
        // Runs as the first thing inside exec(). A close before the loop has started would have no
        // loop to end, and the test would wait for the guard.
        QTimer::singleShot(0, &w, [&] {
            if (byMenu)
                find<QAction>(QStringLiteral(u"mnu_End"))->trigger();
            else
                w.close();
        });
        QTimer guard;  // fires only when the program would not end
        guard.setSingleShot(true);
        // Leaves with status 1, which the check for 0 below turns into a failure instead of a test
        // that hangs.
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        guard.start(10000);
        const int status = QCoreApplication::exec();
        // Set back before the checks, since a failed QCOMPARE returns from the test at once and
        // would leave the setting on for the tests that follow.
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(status, 0);
        QVERIFY(!w.isVisible());
        // The program ends without asking the user anything.
        QVERIFY(m_toolkit.boxes.isEmpty());
    }

    void guideShowsAddressAndLeavesItOnTheClipboard()
    {
        frmLOTO& w = window();
        // Starts out as true, so the check below fails if the callback never runs. Only a look at
        // an empty clipboard while the box is open can clear it.
        bool clipboardTouchedDuringBox = true;
        m_toolkit.onMessageBox = [&](const RecordingToolkit::Box&) { clipboardTouchedDuringBox = !m_toolkit.clipboard.isEmpty(); };
        find<QAction>(QStringLiteral(u"mnu_Loto"))->trigger();
        QCOMPARE(m_toolkit.boxes.size(), 1);
        const RecordingToolkit::Box box = m_toolkit.boxes.first();
        QCOMPARE(box.title, QStringLiteral(u"当選番号案内"));
        QCOMPARE(box.icon, Toolkit::BoxIcon::Information);
        // Splitting on CR LF yields two lines of text, an empty one, the address, an empty one and
        // the closing wish.
        const QStringList lines = box.text.split(QStringLiteral(u"\r\n"));
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QStringLiteral(u"宝くじ当選番号案内のホームページです。"));
        QCOMPARE(lines[1], QStringLiteral(u"次のアドレスにアクセスしましょう。"));
        QCOMPARE(lines[2], QString());
        QCOMPARE(lines[4], QString());
        QCOMPARE(lines[5], QStringLiteral(u"幸運を祈ります。"));
        // Each LF in the text must belong to a CR LF pair. With six lines that means five LFs and
        // five pairs; a bare LF would make the first count larger.
        QVERIFY(!box.text.contains(u'\n') || box.text.count(u'\n') == box.text.count(QStringLiteral(u"\r\n")));
        const QString address = lines[3];
        QCOMPARE(address, QStringLiteral(u"http://www.takarakuji-official.jp/takarakuji/prize.html"));

        QVERIFY(!clipboardTouchedDuringBox);
        QCOMPARE(m_toolkit.clipboard.size(), 2);
        // The order matters: a Clear after the SetText would leave the clipboard empty.
        QCOMPARE(m_toolkit.clipboard[0].kind, RecordingToolkit::ClipboardOp::Kind::Clear);
        QCOMPARE(m_toolkit.clipboard[1].kind, RecordingToolkit::ClipboardOp::Kind::SetText);
        QCOMPARE(m_toolkit.clipboard[1].text, address);
        Q_UNUSED(w);
    }

    // The guide's box, opened at any moment of a run, holds it: nothing changes
    // behind the box however long it stays, and once it closes the wait that it
    // interrupted runs whole from a new reading. A fully automatic flash phase
    // counts the box's time towards its three seconds.
    void guideHoldsTheRun_data()
    {
        QTest::addColumn<RouletteRun::State>("at");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<qint64>("boxMs");
        QTest::addColumn<qint64>("waitMs");
        // Holds an After value as a plain int, which the switch at the end of the test casts back.
        QTest::addColumn<int>("after");
        QTest::newRow("chase") << RouletteRun::State::Chase << true << qint64{5000} << qint64{50} << int(After::MarkerMoves);
        QTest::newRow("automatic flash, box past 3 s")
            << RouletteRun::State::Flash << true << qint64{5000} << qint64{50} << int(After::PhaseEnds);
        QTest::newRow("automatic flash, short box")
            << RouletteRun::State::Flash << true << qint64{1000} << qint64{50} << int(After::PhaseGoesOn);
        // The same five seconds that end an automatic phase leave a manual one going, because
        // there the Stop button ends it and not the time.
        QTest::newRow("manual flash") << RouletteRun::State::Flash << false << qint64{5000} << qint64{50}
                                      << int(After::PhaseGoesOn);
        QTest::newRow("pause") << RouletteRun::State::Pause << true << qint64{10000} << qint64{3000} << int(After::NextSet);
    }
    void guideHoldsTheRun()
    {
        QFETCH(RouletteRun::State, at);
        QFETCH(bool, automatic);
        QFETCH(qint64, boxMs);
        QFETCH(qint64, waitMs);
        QFETCH(int, after);
        frmLOTO& w = manualWindow();
        w.show();
        find<QRadioButton>(automatic ? u"Option2(0)"_qs : u"Option2(1)"_qs)->click();
        find<QPushButton>(QStringLiteral(u"comStart"))->click();
        // Read right after the click has started the run, so the half second below counts from the
        // run's start.
        const qint64 started = m_clock.monotonicNs();
        // Half a second into the chase's first lap, the third cycle of the first
        // flash phase, or the first pause.
        QVERIFY(advanceUntil(w, [&] {
            const RouletteRun& run = w.run();
            // The chase is caught by elapsed time, since its state holds from the first step and
            // would match too early. At 50 ms a step the marker is then some ten discs into the
            // lap.
            if (at == RouletteRun::State::Chase)
                return m_clock.monotonicNs() - started >= 500 * Clock::kNsPerMs;
            if (at == RouletteRun::State::Flash)
                return run.state() == at && run.flashCycle() == 3;
            return run.state() == at;
        }));
        // Taken right before the box opens. The picture during the box, after it and one
        // nanosecond before the next step must all equal this one.
        const QStringList before = runPicture();
        const int marker = markerDisc();
        const int cycle = w.run().flashCycle();

        // A flag carries the result out of the callback, where a QVERIFY would return from the
        // lambda alone.
        bool heldThroughout = true;
        m_toolkit.onMessageBox = [&](const RecordingToolkit::Box&) {
            // Lets the box stay open for boxMs in turns of 100 ms, so 5000 ms make 50 turns. Each
            // turn is already longer than the 50 ms wait of a chase or flash step, so a run that
            // was not held would move in the first of them.
            for (qint64 ms = 0; ms < boxMs; ms += 100) {
                m_clock.advanceMs(100);
                w.run().advance();
                QCoreApplication::processEvents();
                // While the run is held it must have no deadline at all, which it reports as -1.
                if (runPicture() != before || w.run().nextDeadlineNs() != -1)
                    heldThroughout = false;
            }
        };
        // The box opens and is answered within trigger(), so the lines after it see the run as it
        // stands once the box has closed.
        find<QAction>(QStringLiteral(u"mnu_Loto"))->trigger();
        // The callback refers to locals of this test and has done its work.
        m_toolkit.onMessageBox = nullptr;
        QCOMPARE(m_toolkit.boxes.size(), 1);
        QVERIFY(heldThroughout);
        QCOMPARE(runPicture(), before);
        QVERIFY(!w.run().isHeld());

        const qint64 closed = m_clock.monotonicNs();
        // The interrupted wait starts over in full: with the box closed at T, a chase step is due
        // at T + 50 ms + 1 ns and the end of a pause at T + 3000 ms + 1 ns. The extra nanosecond
        // means that a wait is over only when more than its length has passed.
        QCOMPARE(w.run().nextDeadlineNs(), closed + waitMs * Clock::kNsPerMs + 1);
        // Not a nanosecond early.
        m_clock.setMonotonicNs(w.run().nextDeadlineNs() - 1);
        w.run().advance();
        QCOMPARE(runPicture(), before);
        // Exactly on the deadline now, so this single advance() has to take the step.
        m_clock.setMonotonicNs(m_clock.monotonicNs() + 1);
        w.run().advance();

        switch (static_cast<After>(after)) {
        case After::MarkerMoves:
            QCOMPARE(w.run().state(), RouletteRun::State::Chase);
            // No wrap from 30 to 0 is needed, as the marker was stopped early in its first lap.
            QCOMPARE(markerDisc(), marker + 1);
            break;
        case After::PhaseEnds:
            QCOMPARE(w.run().state(), RouletteRun::State::Pause);
            // The phase ends in the place of another cycle, so the count stays where the box found
            // it.
            QCOMPARE(w.run().flashCycle(), cycle);
            QCOMPARE(setOf(find<QLabel>(QStringLiteral(u"lbansbox(0)"))->text()).size(), 5);
            break;
        case After::PhaseGoesOn:
            QCOMPARE(w.run().state(), RouletteRun::State::Flash);
            QCOMPARE(w.run().flashCycle(), cycle + 1);
            break;
        case After::NextSet:
            // From the second set on the run goes from the pause straight into flashing, without
            // another chase.
            QCOMPARE(w.run().state(), RouletteRun::State::Flash);
            QCOMPARE(w.run().currentSet(), 2);
            break;
        }

        // The rest of the run as without the box; a manual one is stopped set by set.
        auto* stop = find<QPushButton>(QStringLiteral(u"comStop"));
        // The predicate also acts for the user: in a manual run it presses Stop whenever the
        // button is enabled, which ends one flash phase for each set.
        QVERIFY(advanceUntil(w, [&] {
            if (!automatic && stop->isEnabled())
                stop->click();
            return !w.run().isRunning();
        }));
        for (int box = 0; box < 3; ++box)
            QCOMPARE(setOf(find<QLabel>(QStringLiteral(u"lbansbox(%1)").arg(box))->text()).size(), 5);
        // Works the lucky number out a second time from the same fake random source and clock and
        // expects the same text.
        QCOMPARE(find<QLabel>(QStringLiteral(u"Label6"))->text(), LuckyNumber(m_random, m_clock).text);
        // Still the Clear and SetText of the one guide box; the run itself adds nothing to the
        // clipboard.
        QCOMPARE(m_toolkit.clipboard.size(), 2);
    }

    void settingsOpensModallyEachTimeAnew()
    {
        frmLOTO& w = window();
        w.show();
        QList<QWidget*> seen;
        for (int round = 0; round < 2; ++round) {
            // Has to be queued before the click, because the click returns only after the modal
            // dialog has closed. The timer fires in the dialog's own event loop and closes it
            // there.
            QTimer::singleShot(0, this, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                seen << modal;
                QVERIFY(qobject_cast<frmSetting*>(modal));
                QCOMPARE(modal->parentWidget(), &w);
                modal->close();
            });
            find<QPushButton>(QStringLiteral(u"comSet"))->click();
            // The dialog is gone by the time the click returns, so the next round must get a new
            // one.
            QVERIFY(w.findChildren<frmSetting*>().isEmpty());
        }
        // Shows that the lambda ran in both rounds. The pointers are only counted, because the
        // dialogs behind them no longer exist.
        QCOMPARE(seen.size(), 2);
    }

    void stopSetsTheFlag()
    {
        frmLOTO& w = window();
        // No run is going on here: the button sets the flag by itself.
        find<QPushButton>(QStringLiteral(u"comStop"))->click();
        QVERIFY(w.isStopFlagSet());
    }


    void fullyAutomaticRunThroughTheWindow()
    {
        frmLOTO& w = manualWindow();
        w.show();
        find<QRadioButton>(QStringLiteral(u"Option2(0)"))->click();
        find<QPushButton>(QStringLiteral(u"comStart"))->click();
        QVERIFY(w.run().isRunning());
        for (const QString& name : {u"comStart"_qs, u"comStop"_qs, u"comSet"_qs, u"Frame1"_qs, u"frWeit(0)"_qs, u"frWeit(3)"_qs})
            QVERIFY2(!find<QWidget>(name)->isEnabled(), qPrintable(name));
        // Disabled through its frame frWeit(1), not on its own.
        QVERIFY(!find<QRadioButton>(QStringLiteral(u"opWeit2(0)"))->isEnabled());
        // The lucky number keeps its starting text until the run has got that far.
        QCOMPARE(find<QLabel>(QStringLiteral(u"Label6"))->text(), QStringLiteral(u"00"));
        // A second press while the run goes on changes nothing.
        find<QPushButton>(QStringLiteral(u"comStart"))->click();

        const qint64 started = m_clock.monotonicNs();
        QVERIFY(advanceUntil(w, [&] { return !w.run().isRunning(); }));
        // Fake time only. The bound makes sure that no part of the run was skipped, while the test
        // itself hardly waits.
        QVERIFY(m_clock.monotonicNs() - started >= 20790 * Clock::kNsPerMs);

        QList<int> lastSet;
        for (int box = 0; box < 3; ++box) {
            const QString text = find<QLabel>(QStringLiteral(u"lbansbox(%1)").arg(box))->text();
            const QList<int> set = setOf(text);
            QVERIFY2(set.size() == 5, qPrintable(text));
            for (int n : set) {
                // Five different numbers, each one belonging to a disc.
                QVERIFY(n >= 1 && n <= 31);
                QCOMPARE(set.count(n), 1);
            }
            // Overwritten for each box, so the third set is left for the disc check.
            lastSet = set;
        }
        // The third set's discs stay lit, and say so.
        for (int i = 0; i < 31; ++i) {
            auto* disc = find<DiscShape>(QStringLiteral(u"shLOTO_No(%1)").arg(i));
            // Disc i carries number i + 1, so a 7 in the set lights disc 6.
            const bool lit = lastSet.contains(i + 1);
            QCOMPARE(disc->borderColor(), lit ? kRed : kBlue);
            QCOMPARE(disc->fillStyle(), FillStyle::Solid);
            QCOMPARE(QAccessible::queryAccessibleInterface(disc)->text(QAccessible::Description),
                     lit ? DiscShape::litDescription() : DiscShape::restDescription());
        }
        const QString lucky = find<QLabel>(QStringLiteral(u"Label6"))->text();
        QCOMPARE(lucky, LuckyNumber(m_random, m_clock).text);
        QVERIFY(lucky.toInt() >= 1 && lucky.toInt() <= 31);
        // The end of the run has to unlock everything, including the options inside the frames.
        for (QWidget* control : w.findChildren<QWidget*>())
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    }

    // A flash step costs one frame of the window: the last cycle's discs cleared
    // and the next cycle's lit together, each disc painted once, whether it is
    // cleared, lit or both; a chase step costs one frame with its two discs.
    void runStepsAreOneFrameEach()
    {
        // The first cycle lights and clears disc 0, which still holds the chase's
        // marker; from then on every lit disc is one that its cycle clears. Numbers
        // from 1 to 13 make cycles that light again some discs the last one cleared.
        QList<int> numbers;
        // 7 and 13 have no common factor, so the sequence passes through all of 1 to 13 before it
        // repeats: 1, 8, 2, 9, 3, 10 and so on.
        for (int i = 0; i < 400; ++i)
            numbers << 1 + (i * 7) % 13;
        // Scripted before the start, so that the run's draws come from this list from the first
        // one on.
        m_random.scriptNumbers(numbers);
        frmLOTO& w = manualWindow();
        w.show();
        // Paint events reach a window only once it is exposed, and the counts below rest on them.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        find<QRadioButton>(QStringLiteral(u"Option2(0)"))->click();
        find<QPushButton>(QStringLiteral(u"comStart"))->click();
        QVERIFY(advanceUntil(w, [&] { return w.run().state() == RouletteRun::State::Chase; }));

        std::vector<DiscShape*> discs;
        std::vector<std::unique_ptr<EventCounter>> paints;
        for (int i = 0; i < 31; ++i) {
            discs.push_back(find<DiscShape>(QStringLiteral(u"shLOTO_No(%1)").arg(i)));
            paints.push_back(std::make_unique<EventCounter>(discs.back(), QEvent::Paint));
        }
        // Each frame is one update request, which paints every changed widget of the
        // window and flushes it to the screen.
        EventCounter frames(&w, QEvent::UpdateRequest);
        // Indices of the discs that are lit now, in ascending order.
        const auto lit = [&] {
            QList<int> red;
            for (int i = 0; i < 31; ++i)
                if (discs[static_cast<std::size_t>(i)]->borderColor() == kRed)
                    red << i;
            return red;
        };
        // Zeroes the counters, moves the clock to the next deadline and takes one step. No events
        // are processed here, so the counts checked afterwards are right only if the frame is
        // painted within advance() itself.
        const auto step = [&] {
            for (auto& p : paints)
                p->count = 0;
            frames.count = 0;
            // The larger of the two times, so the clock never runs backwards when the deadline has
            // passed already or is -1.
            m_clock.setMonotonicNs(std::max(m_clock.monotonicNs(), w.run().nextDeadlineNs()));
            w.run().advance();
        };

        // A chase step: the marker moves on; its old and new disc are painted.
        const QList<int> before = lit();
        QCOMPARE(before.size(), 1);
        step();
        QCOMPARE(frames.count, 1);
        const QList<int> after = lit();
        // After disc 30 the marker starts again at 0.
        QCOMPARE(after, QList<int>{(before.first() + 1) % 31});
        for (int i = 0; i < 31; ++i) {
            const bool moved = before.contains(i) || after.contains(i);
            // Two discs painted once each, and the other 29 not at all.
            QCOMPARE(paints[static_cast<std::size_t>(i)]->count, moved ? 1 : 0);
        }

        QVERIFY(advanceUntil(w, [&] { return w.run().state() == RouletteRun::State::Flash && w.run().flashCycle() >= 3; }));
        for (int cycle = 0; cycle < 5; ++cycle) {
            const QList<int> previous = lit();
            QVERIFY(!previous.isEmpty());
            step();  // clears the last cycle's discs, lights the next cycle's
            // Makes sure that the five steps stay within one flash phase; a pause in between would
            // paint differently.
            QCOMPARE(w.run().state(), RouletteRun::State::Flash);
            QCOMPARE(frames.count, 1);
            const QList<int> now = lit();
            QVERIFY(!now.isEmpty() && now.size() <= 8);
            for (int i = 0; i < 31; ++i) {
                // A disc is due one paint if it was lit before, is lit now, or both. With discs 0
                // and 7 lit before and 7 and 1 now, discs 0, 1 and 7 get one paint each, and 7
                // does not get two.
                const int wanted = previous.contains(i) || now.contains(i) ? 1 : 0;
                QCOMPARE(paints[static_cast<std::size_t>(i)]->count, wanted);
            }
        }
        w.close();
    }

    // Between two sets the controls stay locked (the run's unlock and lock again at
    // once are passed over): nothing of that shows, so none of them is painted. The
    // lock at the start and the unlock at the end show, and the window then shows
    // every control as it is.
    void lockedControlsPaintOnlyWhenTheirStateShows()
    {
        frmLOTO& w = manualWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        find<QRadioButton>(QStringLiteral(u"Option2(0)"))->click();
        // Lets the repaint that the click caused happen before any counter is installed.
        QCoreApplication::processEvents();
        // The run takes no real time on the fake clock: it starts from the settled
        // look, not in the middle of the fade the Windows style gives the options
        // the click changed, which would go on through the run and make every
        // paint of them differ from the one before.
        QVERIFY(ShownPixels::settled(w));
        std::vector<std::unique_ptr<EventCounter>> paints;
        for (const QString& name : {u"comStart"_qs, u"comStop"_qs, u"comSet"_qs, u"frWeit(0)"_qs, u"frWeit(1)"_qs,
                                    u"frWeit(2)"_qs, u"frWeit(3)"_qs, u"Frame1"_qs, u"opWeit1(0)"_qs, u"Option2(1)"_qs})
            paints.push_back(std::make_unique<EventCounter>(find<QWidget>(name), QEvent::Paint));
        // Tells how many of the watched controls were painted at least once since the last call,
        // however often each was, and sets the counts back to zero. Some calls are made only for
        // that reset.
        const auto painted = [&] {
            int all = 0;
            for (auto& p : paints) {
                all += p->count > 0 ? 1 : 0;
                p->count = 0;
            }
            return all;
        };
        find<QPushButton>(QStringLiteral(u"comStart"))->click();
        QCOMPARE(painted(), static_cast<int>(paints.size()));  // locked, in the run's first frame
        // Three sets have two gaps between them, so the loop goes over the changes from set 1 to 2
        // and from set 2 to 3.
        for (int set = 1; set < 3; ++set) {
            QVERIFY(advanceUntil(w, [&] { return w.run().state() == RouletteRun::State::Pause; }));
            // Throws away what was counted on the way to the pause, so only the change of sets is
            // measured.
            painted();
            QVERIFY(advanceUntil(w, [&] { return w.run().state() == RouletteRun::State::Flash; }));
            QCOMPARE(w.run().currentSet(), set + 1);
            QCoreApplication::processEvents();
            QCOMPARE(painted(), 0);
            // Paint counts alone can't tell whether a control shows an outdated state. Comparing
            // what is on the screen with a fresh painting of the window does.
            const ShownPixels::Frames pixels = ShownPixels::shownThenPaintedAfresh(w);
            QCOMPARE(pixels.shown, pixels.paintedAfresh);
            painted();  // the comparison's own repaint
        }
        QVERIFY(advanceUntil(w, [&] { return !w.run().isRunning(); }));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(painted(), static_cast<int>(paints.size()));  // unlocked
        QVERIFY(find<QWidget>(u"frWeit(2)"_qs)->isEnabled());
        const ShownPixels::Frames pixels = ShownPixels::shownThenPaintedAfresh(w);
        QCOMPARE(pixels.shown, pixels.paintedAfresh);
        w.close();
    }

    // The discs paint their ground and their numbers themselves; the window must
    // look exactly as with see-through discs under labels that paint on their own.
    void discsLookAsPlainDiscsUnderTheirLabels_data()
    {
        QTest::addColumn<FillStyle>("fillStyle");
        QTest::addColumn<quint32>("color");
        QTest::newRow("open and blue, as at start") << FillStyle::Transparent << kBlue;
        QTest::newRow("filled and red, lit") << FillStyle::Solid << kRed;
        QTest::newRow("filled and blue") << FillStyle::Solid << kBlue;
    }
    void discsLookAsPlainDiscsUnderTheirLabels()
    {
        QFETCH(FillStyle, fillStyle);
        QFETCH(quint32, color);
        frmLOTO& w = window();
        std::vector<DiscShape*> discs;
        for (int i = 0; i < 31; ++i) {
            discs.push_back(find<DiscShape>(QStringLiteral(u"shLOTO_No(%1)").arg(i)));
            w.setDiscStyles(i, fillStyle, BorderStyle::Solid);
            w.setDiscFillColor(i, color);
            w.setDiscBorderColor(i, color);
        }
        QWidget* client = w.centralWidget();
        const QImage shown = client->grab().toImage();

        for (DiscShape* disc : discs) {
            // Has to be fetched before setCaption(nullptr) below cuts the disc's link to its
            // label.
            QLabel* label = disc->caption();
            QVERIFY(label);
            disc->setGround(DiscShape::Ground::SeeThrough);
            disc->setCaption(nullptr);
            // A see-through disc no longer paints its number, so the label must lie above the disc
            // to show it.
            label->raise();
        }
        const QImage plain = client->grab().toImage();
        QCOMPARE(shown, plain);

        // The numbers do show: without them the discs look otherwise.
        for (int i = 0; i < 31; ++i)
            find<QLabel>(QStringLiteral(u"lbNo(%1)").arg(i))->hide();
        // Guards the comparison above: had the numbers been missing from both pictures, they would
        // have been equal as well.
        QVERIFY(client->grab().toImage() != plain);
    }

    void stopEndsAManualFlashPhase()
    {
        frmLOTO& w = manualWindow();
        w.show();
        auto* stop = find<QPushButton>(QStringLiteral(u"comStop"));
        find<QPushButton>(QStringLiteral(u"comStart"))->click();
        // The mode is left alone, so the run is manual as at load. By the third cycle the phase is
        // well under way and Stop can be pressed.
        QVERIFY(advanceUntil(w, [&] { return w.run().state() == RouletteRun::State::Flash && w.run().flashCycle() >= 3; }));
        QVERIFY(stop->isEnabled());
        QVERIFY(!find<QWidget>(QStringLiteral(u"comStart"))->isEnabled());
        // The click does not end the phase on the spot; the run comes to its pause as it is
        // advanced further.
        stop->click();
        QVERIFY(advanceUntil(w, [&] { return w.run().state() == RouletteRun::State::Pause; }));
        QCOMPARE(w.run().currentSet(), 1);
        QVERIFY(w.isStopFlagSet());
        w.close();
        // Closing the window ends the run, although two sets were still to come.
        QVERIFY(!w.run().isRunning());
    }

    void closingDuringARun_data()
    {
        QTest::addColumn<RouletteRun::State>("at");
        QTest::newRow("chase") << RouletteRun::State::Chase;
        QTest::newRow("flash") << RouletteRun::State::Flash;
        QTest::newRow("pause") << RouletteRun::State::Pause;
    }
    void closingDuringARun()
    {
        QFETCH(RouletteRun::State, at);
        frmLOTO& w = manualWindow();
        w.show();
        find<QRadioButton>(QStringLiteral(u"Option2(0)"))->click();
        find<QPushButton>(QStringLiteral(u"comStart"))->click();
        QVERIFY(advanceUntil(w, [&] { return w.run().state() == at; }));
        find<QAction>(QStringLiteral(u"mnu_End"))->trigger();
        QVERIFY(!w.isVisible());
        QVERIFY(!w.run().isRunning());
        // No deadline is left, so nothing would wake the run again.
        QCOMPARE(w.run().nextDeadlineNs(), qint64{-1});
        // Nothing moves any more.
        const QString box = find<QLabel>(QStringLiteral(u"lbansbox(0)"))->text();
        // A minute is longer than any wait of the run, so a step still pending would show in the
        // result box.
        m_clock.advanceMs(60000);
        w.run().advance();
        QCOMPARE(find<QLabel>(QStringLiteral(u"lbansbox(0)"))->text(), box);
        m_window.reset();
    }

    void closeBoxDuringATimedRunEndsTheProgram()
    {
        frmLOTO& w = window();  // the run's own timer drives it
        w.show();
        find<QRadioButton>(QStringLiteral(u"Option2(0)"))->click();
        find<QPushButton>(QStringLiteral(u"comStart"))->click();
        QVERIFY(w.run().isRunning());
        // As in exitEndsTheProgram(): on for this exec() only and off again before the checks,
        // with the guard turning a hang into status 1.
        QApplication::setQuitOnLastWindowClosed(true);
        QTimer::singleShot(0, &w, [&] { w.close(); });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        guard.start(10000);
        const int status = QCoreApplication::exec();
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(status, 0);
        QVERIFY(!w.run().isRunning());
        m_window.reset();
    }

    void destroyingTheWindowDuringARun()
    {
        frmLOTO& w = manualWindow();
        find<QPushButton>(QStringLiteral(u"comStart"))->click();
        QVERIFY(advanceUntil(w, [&] { return w.run().state() == RouletteRun::State::Flash; }));
        // Nothing is checked after this: the test passes when the window and its running run can
        // be taken down together.
        m_window.reset();  // as the program's end does, without a close first
    }

    void accessibleNames()
    {
        frmLOTO& w = window();
        const QList<QWidget*> named = w.findChildren<QWidget*>();
        for (QWidget* widget : named) {
            // Plain captions are left out. The controls, the discs and the result boxes need a
            // name, since a screen reader has nothing else to announce for them.
            if (qobject_cast<QPushButton*>(widget) || qobject_cast<QRadioButton*>(widget) || qobject_cast<QGroupBox*>(widget)
                || qobject_cast<DiscShape*>(widget) || widget->objectName().startsWith(u"lbansbox"))
                QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        }
        QCOMPARE(find<QWidget>(QStringLiteral(u"Option2(0)"))->accessibleName(), QStringLiteral(u"全自動"));
        QCOMPARE(find<QWidget>(QStringLiteral(u"frWeit(1)"))->accessibleName(), QStringLiteral(u"ウエイト２"));
        QCOMPARE(find<QWidget>(QStringLiteral(u"lbansbox(2)"))->accessibleName(), QStringLiteral(u"LOTO Number 3"));
        // The disc's name uses plain digits throughout: disc 6 is "7" here, while the label on it
        // shows the full-width "７".
        QCOMPARE(find<QWidget>(QStringLiteral(u"shLOTO_No(30)"))->accessibleName(), QStringLiteral(u"31"));

        auto* disc = find<DiscShape>(QStringLiteral(u"shLOTO_No(6)"));
        // Fetched once and asked again after each change of colour, so the description has to be
        // worked out when asked for and not stored.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(disc);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral(u"7"));
        QCOMPARE(iface->text(QAccessible::Description), DiscShape::restDescription());
        w.setDiscBorderColor(6, kRed);
        QCOMPARE(iface->text(QAccessible::Description), DiscShape::litDescription());
        w.setDiscBorderColor(6, kBlue);
        QCOMPARE(iface->text(QAccessible::Description), DiscShape::restDescription());
        // With equal texts the three description checks above would prove nothing.
        QVERIFY(DiscShape::litDescription() != DiscShape::restDescription());
    }
};

// Supplies main() with a QApplication and runs the test object. The .moc included after it holds
// the code for Q_OBJECT, which has to be compiled here because the class is declared in a .cpp.
QTEST_MAIN(TestFrmLoto)

#include "tst_frmloto.moc"
