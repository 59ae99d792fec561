/*
 * Runs the real Qt toolkit through its public calls and compares what appears on screen, in the
 * clipboard and in window positions with expected values. A message box blocks its caller in a
 * nested event loop, so those tests start a zero-interval timer before the call. The timer's slot
 * inspects the open box, closes it or deletes its parent, and leaves its findings in locals that
 * are checked once the call returns. The centring tests work out the expected position themselves,
 * in twips with integer division, and compare it with where the window stands.
 */
#include "toolkit/QtToolkit.h"
#include "toolkit/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Copied out while the box is up, because the box need not outlive the call that shows it. The
// defaults for icon and format, Critical and AutoText, are values no row expects, so a field left
// unfilled fails its comparison.
struct SeenBox {
    bool seen = false;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::Critical;
    Qt::TextFormat format = Qt::AutoText;
    qsizetype buttons = 0;
    bool okIsTheButton = false;
};

enum class Dismiss { Escape, Return, CloseBox };

}  // namespace

// Needed so that the enums can be test data columns. The macro specialises a Qt template, so it
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Toolkit::BoxIcon)
Q_DECLARE_METATYPE(QMessageBox::Icon)
Q_DECLARE_METATYPE(Dismiss)

class TestQtToolkit : public QObject {
    Q_OBJECT

private slots:
    void messageBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Toolkit::BoxIcon>("icon");
        QTest::addColumn<Dismiss>("dismiss");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QMessageBox::Icon>("shownIcon");

        // Each CR LF pair gives one break, not two: the blank line stays a single blank line, and
        // the break at the end is kept.
        QTest::newRow("CR LF become line breaks, Esc closes")
            << QStringLiteral(u"\u3000当たるも八卦！\r\n\r\n当たらぬのも八卦！\r\n") << Toolkit::BoxIcon::None << Dismiss::Escape
            << QStringLiteral(u"\u3000当たるも八卦！\n\n当たらぬのも八卦！\n") << QMessageBox::NoIcon;
        QTest::newRow("information icon, Return closes")
            << QStringLiteral(u"http://example/\r\n") << Toolkit::BoxIcon::Information << Dismiss::Return
            << QStringLiteral(u"http://example/\n") << QMessageBox::Information;
        QTest::newRow("warning icon, Esc closes")
            << QStringLiteral(u"保存できませんでした。") << Toolkit::BoxIcon::Warning << Dismiss::Escape
            << QStringLiteral(u"保存できませんでした。") << QMessageBox::Warning;
        QTest::newRow("lone CR is a line break too, close box closes")
            << QStringLiteral(u"a\rb") << Toolkit::BoxIcon::None << Dismiss::CloseBox << QStringLiteral(u"a\nb") << QMessageBox::NoIcon;
        // The text reads back the same whether or not it is rendered as markup, so it is the
        // PlainText check in messageBox() that proves this row.
        QTest::newRow("markup is shown as typed")
            << QStringLiteral(u"<b>x</b>") << Toolkit::BoxIcon::None << Dismiss::Escape << QStringLiteral(u"<b>x</b>") << QMessageBox::NoIcon;
    }
    void messageBox()
    {
        QFETCH(QString, text);
        QFETCH(Toolkit::BoxIcon, icon);
        QFETCH(Dismiss, dismiss);
        QFETCH(QString, shown);
        QFETCH(QMessageBox::Icon, shownIcon);

        SeenBox seen;
        QTimer poll;  // looks for the box once the modal loop runs
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The timer keeps firing: ticks before the box is up find nothing, and ticks after the
            // first sighting must not dismiss it a second time.
            if (box == nullptr || seen.seen)
                return;
            seen.seen = true;
            seen.text = box->text();
            seen.title = box->windowTitle();
            seen.icon = box->icon();
            seen.format = box->textFormat();
            seen.buttons = box->buttons().size();
            seen.okIsTheButton = box->button(QMessageBox::Ok) != nullptr;
            switch (dismiss) {
            case Dismiss::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
            case Dismiss::Return: QTest::keyClick(box, Qt::Key_Return); break;
            case Dismiss::CloseBox: box->close(); break;
            }
        });
        // Must be started before messageBox(), which does not return until the slot has closed the
        // box.
        poll.start(0);

        QtToolkit toolkit;
        toolkit.messageBox(nullptr, text, QStringLiteral(u"今回の格言"), icon, QString());  // returns once closed
        poll.stop();

        QVERIFY(seen.seen);
        QCOMPARE(seen.text, shown);
        QCOMPARE(seen.title, QStringLiteral(u"今回の格言"));
        QCOMPARE(seen.icon, shownIcon);
        QCOMPARE(seen.format, Qt::PlainText);
        // One button in all, and an Ok button present: together these mean Ok is the only choice.
        QCOMPARE(seen.buttons, 1);
        QVERIFY(seen.okIsTheButton);
    }

    // The box is its parent's child: a parent deleted while the box is up takes it
    // along, and the call returns with nothing destroyed twice.
    void parentDeletedWhileTheBoxIsUp()
    {
        // On the heap, since the slot deletes it while messageBox() is still running.
        auto* parent = new QWidget;
        parent->show();
        // A QPointer turns null when its object is destroyed, so both can be tested after the call
        // without touching freed memory.
        const QPointer<QWidget> parentAlive(parent);
        QPointer<QMessageBox> seenBox;
        QTimer poll;  // looks for the box once the modal loop runs
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || seenBox)
                return;
            seenBox = box;
            QCOMPARE(box->parentWidget(), parent);
            delete parent;
        });
        poll.start(0);

        QtToolkit toolkit;
        toolkit.messageBox(parent, QStringLiteral(u"保存できませんでした。"), QStringLiteral(u"設定保存"),
                           Toolkit::BoxIcon::Warning, QString());  // returns once the box is gone
        poll.stop();

        QVERIFY(parentAlive.isNull());
        QVERIFY(seenBox.isNull());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void clipboard()
    {
        QtToolkit toolkit;
        toolkit.setClipboardText(QStringLiteral(u"http://example/takarakuji/prize.html"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(u"http://example/takarakuji/prize.html"));
        toolkit.clearClipboard();
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    void helpFileIsRemembered()
    {
        QtToolkit toolkit;
        toolkit.registerHelpFile(QStringLiteral("/nowhere/Soruveka.hlp"));
        QCOMPARE(toolkit.helpFile(), QStringLiteral("/nowhere/Soruveka.hlp"));
    }

    void screenSizeIsInTwips()
    {
        QtToolkit toolkit;
        const QSize px = QGuiApplication::primaryScreen()->size();
        // 15 twips to a pixel (1440 to the inch at 96 dpi): a screen 800 px wide gives 12000.
        QCOMPARE(toolkit.screenSizeTwips(), QSize(px.width() * 15, px.height() * 15));
    }

    void centring_data()
    {
        QTest::addColumn<QSize>("clientPx");
        QTest::addColumn<bool>("showToo");
        QTest::newRow("main window") << QSize(578, 499) << true;
        QTest::newRow("odd sizes") << QSize(301, 199) << true;
        // Kept on the screen: at the top-left of its area (tst_windowplacement has the rest).
        QTest::newRow("larger than the screen: at its top-left") << QSize(4001, 3001) << false;
    }
    void centring()
    {
        QFETCH(QSize, clientPx);
        QFETCH(bool, showToo);
        QtToolkit toolkit;
        const QSize screen = toolkit.screenSizeTwips();
        QWidget window;
        window.setFixedSize(clientPx);
        toolkit.centreWindow(window);

        // The offscreen platform draws no frame: outer size equals the client size.
        const int top = screen.height() / 2 - clientPx.height() * 15 / 2;
        // Each half is truncated before the subtraction, and the order matters for odd sizes. On a
        // screen 800 px wide, a 301 px window gives 6000 - 2257 = 3743 twips, and 3743 / 15 is 249
        // px.
        const int left = screen.width() / 2 - clientPx.width() * 15 / 2;
        if (clientPx.width() * 15 > screen.width())
            QCOMPARE(window.pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
        else
            QCOMPARE(window.pos(), QPoint(left / 15, top / 15));
        if (!showToo)
            return;

        // Once shown, the frame is known (this platform fakes one): centred again by the outer size.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        // centreWindow() is not called again here, so a position that fits the framed size has to
        // come from what the earlier call left in place.
        const QSize outer = window.frameGeometry().size();
        const int outerTop = screen.height() / 2 - outer.height() * 15 / 2;
        const int outerLeft = screen.width() / 2 - outer.width() * 15 / 2;
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(outerLeft / 15, outerTop / 15));
    }

    void centringWaitsForTheLayoutsSize()
    {
        // A window sized by its layout around a menu bar, as the settings window is,
        // is centred by the size its layout gives it, not by the default size.
        QtToolkit toolkit;
        const QSize screen = toolkit.screenSizeTwips();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // Makes the layout dictate the window's size, which the test itself never sets.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        auto* menuBar = new QMenuBar(&window);
        menuBar->addMenu(QStringLiteral(u"ファイル(&F)"));
        layout->setMenuBar(menuBar);
        auto* client = new QWidget(&window);
        client->setFixedSize(301, 199);
        layout->addWidget(client);
        // Called before the window is ever shown, so showing it cannot have applied the layout
        // first.
        toolkit.centreWindow(window);

        const QSize outer = window.frameGeometry().size();
        // Shows that the layout has taken effect: the client's width exactly, and its height plus
        // something for the menu bar. Otherwise the position check below could pass with the wrong
        // size.
        QVERIFY2(outer.height() > 199 && outer.width() == 301, qPrintable(QStringLiteral("%1x%2").arg(outer.width()).arg(outer.height())));
        const int top = screen.height() / 2 - outer.height() * 15 / 2;
        const int left = screen.width() / 2 - outer.width() * 15 / 2;
        QCOMPARE(window.pos(), QPoint(left / 15, top / 15));
    }

    void processEventsRunsWhatIsQueued()
    {
        QtToolkit toolkit;
        bool ran = false;
        // Queued explicitly, as a call to an object in the same thread would otherwise run at once
        // and leave nothing for processEvents() to do.
        QMetaObject::invokeMethod(this, [&ran] { ran = true; }, Qt::QueuedConnection);
        QVERIFY(!ran);
        toolkit.processEvents();
        QVERIFY(ran);
    }
};

QTEST_MAIN(TestQtToolkit)
#include "tst_qttoolkit.moc"
