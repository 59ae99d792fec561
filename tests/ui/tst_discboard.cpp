/*
 * Builds small windows with three discs each and compares their pixels and paint events, to check
 * that a board drawing the discs is indistinguishable from discs that paint themselves. The
 * picture test applies one change to two such windows, one with a board and one without, and
 * compares what each sent to its backing store. The other tests use a single window with a board:
 * one records which regions are painted, the other checks hit testing, focus and handing the
 * drawing back to the discs. Each test has to show its window first, then make a change, then
 * force a frame before it looks at the result.
 */
#include "EventCounter.h"
#include "PaintRegions.h"
#include "predict/RouletteBoard.h"
#include "ui/DiscBoard.h"
#include "ui/DiscLabel.h"
#include "ui/DiscShape.h"
#include "ui/Fonts.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

// The board over the discs draws them; the window must show exactly what it
// would show if each disc painted itself, after any change, and a change must
// redraw no more than the disc that changed.
class TestDiscBoard : public QObject {
    Q_OBJECT

private:
    static constexpr quint32 kBlue = RouletteBoard::kBlue;
    static constexpr quint32 kRed = RouletteBoard::kRed;

    // Three numbered discs on a plain ground, as the main window has 31, drawn by
    // a board or painting themselves.
    struct Host {
        // The window is the Qt parent of the labels, the discs and the board and deletes them, so
        // the pointers below are not owned.
        QWidget window;
        std::vector<DiscShape*> discs;
        std::vector<DiscLabel*> labels;
        DiscBoard* board = nullptr;

        // Labels are created before discs, and the board last, because later siblings stack on
        // top. For i = 2 the label reads "31" at x = 91, y = 14 and its disc sits at x = 90, y =
        // 10, so the caption is offset by (1, 4) from its disc.
        explicit Host(bool withBoard)
        {
            window.resize(140, 60);
            window.setAutoFillBackground(true);
            QPalette palette = window.palette();
            palette.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xC0));
            window.setPalette(palette);
            for (int i = 0; i < 3; ++i) {
                auto* label = new DiscLabel(QString::number(i + 29), &window);
                label->setFont(gothicFont(12.0, true));
                label->setGeometry(11 + 40 * i, 14, 27, 27);
                label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                labels.push_back(label);
            }
            for (int i = 0; i < 3; ++i) {
                auto* disc = new DiscShape(&window);
                disc->setGeometry(10 + 40 * i, 10, 27, 27);
                disc->setBorderWidth(3);
                disc->setBorderColor(kBlue);
                // This holds because the window fills itself with a single palette colour.
                disc->setGround(DiscShape::Ground::PlainWindow);
                disc->setCaption(labels[static_cast<std::size_t>(i)]);
                discs.push_back(disc);
            }
            if (withBoard) {
                board = new DiscBoard(&window);
                board->setDiscs(discs);
            }
        }
        // Ends with a flushed frame so that the first paint is over before a test takes a picture
        // or starts counting. False means the window was not exposed in time.
        bool shown()
        {
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return false;
            QCoreApplication::processEvents();
            frame();
            return true;
        }
        // Setters only schedule a repaint; delivering the posted update request paints it at once,
        // without waiting for the event loop.
        void frame() { QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest); }
        // What the window last sent to the screen.
        QImage onScreen()
        {
            // The backing store can be larger than the window, hence the crop; RGB32 matches
            // rendered(), since images of different formats compare unequal. A paint device that
            // is not a QImage gives a null image.
            const auto* image = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
            return image ? image->copy(QRect(QPoint(), window.size())).convertToFormat(QImage::Format_RGB32) : QImage();
        }
        // Paints the whole window afresh, independent of which parts earlier updates covered.
        QImage rendered()
        {
            QImage image(window.size(), QImage::Format_RGB32);
            window.render(&image);
            return image;
        }
    };

    using Change = std::function<void(Host&)>;

private slots:
    // Runs before the first Host, so the labels get their fonts with the substitutions in place.
    void initTestCase() { installFontSubstitutions(); }

    // Each change runs once per window, so it may touch only the Host it is given.
    void showsWhatTheDiscsWouldPaint_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("at rest") << Change([](Host&) {});
        QTest::newRow("one lit") << Change([](Host& h) { h.discs[1]->setBorderColor(kRed); });
        QTest::newRow("filled") << Change([](Host& h) {
            h.discs[0]->setFillStyle(FillStyle::Solid);
            h.discs[0]->setFillColor(kBlue);
        });
        // A new text shows at the disc's next paint.
        QTest::newRow("number changed") << Change([](Host& h) {
            h.labels[2]->setText(QStringLiteral(u"７"));
            h.discs[2]->repaintLater();
        });
        QTest::newRow("ground changed") << Change([](Host& h) {
            QPalette palette = h.window.palette();
            palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
            h.window.setPalette(palette);
        });
        // Disc and label move together to keep the (1, 4) offset. The disc leaves x = 50, y = 10,
        // so the old place has to be redrawn as well as the new one.
        QTest::newRow("disc moved") << Change([](Host& h) {
            h.discs[1]->move(60, 25);
            h.labels[1]->move(61, 29);
        });
        QTest::newRow("disc hidden") << Change([](Host& h) { h.discs[2]->hide(); });
    }
    void showsWhatTheDiscsWouldPaint()
    {
        QFETCH(Change, change);
        Host drawn(true);
        Host apart(false);
        QVERIFY(drawn.shown());
        QVERIFY(apart.shown());
        QCOMPARE(drawn.onScreen(), apart.onScreen());
        const QImage before = drawn.onScreen();
        change(drawn);
        change(apart);
        drawn.frame();
        apart.frame();
        QCOMPARE(drawn.onScreen(), apart.onScreen());
        // A full repaint must give the same picture, which catches stale pixels that a partial
        // update left in both windows.
        QCOMPARE(drawn.onScreen(), apart.rendered());
        // The change shows.
        QCOMPARE(drawn.onScreen() == before, QByteArray(QTest::currentDataTag()) == "at rest");
    }

    void aChangeRedrawsItsDiscOnly()
    {
        Host h(true);
        QVERIFY(h.shown());
        PaintRegions board(h.board);
        std::vector<std::unique_ptr<EventCounter>> own;
        // Counting starts after the window is shown, so the initial paints are left out.
        for (QWidget* w : h.discs)
            own.push_back(std::make_unique<EventCounter>(w, QEvent::Paint));
        for (QWidget* w : h.labels)
            own.push_back(std::make_unique<EventCounter>(w, QEvent::Paint));

        h.discs[0]->setBorderColor(kRed);
        h.discs[2]->setBorderColor(kRed);
        // A second request for the same disc before the frame must not cause a second paint.
        h.discs[2]->repaintLater();
        h.frame();
        // Both discs are merged into one paint event whose region is exactly their two rectangles,
        // in board coordinates; disc 1 between them stays out.
        QCOMPARE(board.regions.size(), std::size_t{1});
        const QPoint origin = h.board->pos();
        QCOMPARE(board.regions.front(), QRegion(h.discs[0]->geometry().translated(-origin))
                                            + QRegion(h.discs[2]->geometry().translated(-origin)));
        for (const auto& o : own)
            QCOMPARE(o->count, 0);
    }

    void inputAndReadersFindTheDiscs()
    {
        Host h(true);
        QVERIFY(h.shown());
        for (DiscShape* disc : h.discs) {
            // The board was created last and lies over the discs, yet a hit test at a disc's
            // centre must still find the disc.
            QCOMPARE(h.window.childAt(disc->geometry().center()), disc);
            QCOMPARE(disc->drawnBy(), h.board);
        }
        QCOMPARE(h.board->focusPolicy(), Qt::NoFocus);

        // Let go, the discs paint themselves again.
        h.board->setDiscs({});
        for (DiscShape* disc : h.discs)
            QVERIFY(!disc->drawnBy());
        QVERIFY(h.board->isHidden());
        // A change after the release must reach the screen through the disc's own painting, as the
        // board is now hidden.
        h.discs[1]->setBorderColor(kRed);
        h.frame();
        QCOMPARE(h.onScreen(), h.rendered());
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output is included after it.
QTEST_MAIN(TestDiscBoard)
#include "tst_discboard.moc"
