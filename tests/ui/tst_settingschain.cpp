// The whole chain of modal windows, driven from the main window: main window ->
// settings -> blood-type window -> back -> era table -> back -> main window.
#include "FakeClock.h"
#include "ModalDriver.h"
#include "RecordingToolkit.h"
#include "ScriptedRandom.h"
#include "profile/ModMain.h"
#include "toolkit/AppServices.h"
#include "ui/design/BgrColor.h"
#include "ui/windows/frmBrad.h"
#include "ui/windows/frmLOTO.h"
#include "ui/windows/frmSetting.h"
#include "ui/windows/frmgokan.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class tst_SettingsChain : public QObject {
    Q_OBJECT
private slots:
    void mainToSettingsToLookUpsAndBack();
    void activationWhileTheBloodTypeWindowIsUp();
    void windowDeletedUnderItsModalWindow_data();
    void windowDeletedUnderItsModalWindow();
    void mainWindowDeletedUnderTheGuideBox();
};

void tst_SettingsChain::mainToSettingsToLookUpsAndBack()
{
    ModMain modMain;
    // Two entries with different fates: 242 is replaced through the look-up and must end as 405,
    // while 1970 is never edited and must come back unchanged.
    modMain.Prof_Data[3] = QStringLiteral("242");
    modMain.Prof_Data[0] = QStringLiteral("1970");
    modMain.Brad_Flag = true;  // the main window's load clears it
    RecordingToolkit toolkit;
    FakeClock clock;
    ScriptedRandom random;
    // Holds only references, so the objects named here must be declared before the windows and
    // outlive them.
    const AppServices services{toolkit, clock, random, modMain};

    frmLOTO main(services);
    QVERIFY(!modMain.Brad_Flag);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));

    QStringList steps;
    // Registered before the click on comSet further down, since the results are checked as soon as
    // that click returns.
    whenModalOpens(&main, [&](QWidget* modal) {
        auto* settings = qobject_cast<frmSetting*>(modal);
        QVERIFY(settings);
        steps << QStringLiteral("settings");
        QCOMPARE(settings->parentWidget(), &main);
        QVERIFY(!main.isActiveWindow() || QApplication::activeModalWidget() == settings);
        QCOMPARE(settings->findChild<QWidget*>(QStringLiteral("client"))->palette().color(QPalette::Window),
                 colorFromBgr(modMain.Back_Color));
        // Focus arrives through the event loop, so this retries instead of comparing once.
        QTRY_COMPARE(QApplication::focusWidget(), settings->findChild<QLineEdit*>(QStringLiteral("txtIn(0)")));
        auto* field3 = settings->findChild<QLineEdit*>(QStringLiteral("txtIn(3)"));
        QCOMPARE(field3->text(), QStringLiteral("242"));

        // Blood-type window: AB, Rh unknown, copy.
        whenModalOpens(settings, [&](QWidget* brad) {
            QVERIFY(qobject_cast<frmBrad*>(brad));
            steps << QStringLiteral("brad");
            QTest::mouseClick(brad->findChild<QRadioButton*>(QStringLiteral("opABO(3)")), Qt::LeftButton);
            QTest::mouseClick(brad->findChild<QRadioButton*>(QStringLiteral("opRH(2)")), Qt::LeftButton);
            QTest::mouseClick(brad->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        });
        QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), field3);
        // Options opABO(3) and opRH(2) together give 405, which replaces the 242 the field held
        // when the window opened.
        QCOMPARE(field3->text(), QStringLiteral("405"));
        QCOMPARE(field3->selectedText(), QStringLiteral("405"));

        // Era table: opened by keyboard from the field's neighbour, closed, focus stays.
        auto* sanshou = settings->findChild<QPushButton*>(QStringLiteral("comSanshou"));
        // A fresh handler for the second look-up, as the one before it expects a frmBrad.
        whenModalOpens(settings, [&](QWidget* gokan) {
            QVERIFY(qobject_cast<frmgokan*>(gokan));
            steps << QStringLiteral("gokan");
            gokan->close();
        });
        sanshou->setFocus();
        QTest::keyClick(sanshou, Qt::Key_Space);
        // The focus is read only after the settings window is active again; until then it may
        // still be in transit.
        QTRY_VERIFY(settings->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), sanshou);

        // Must come before comClose, which ends the window whose fields hold the new code.
        QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("comsetting")), Qt::LeftButton);
        QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("comClose")), Qt::LeftButton);
    });
    QTest::mouseClick(main.findChild<QPushButton*>(QStringLiteral("comSet")), Qt::LeftButton);

    // A failed QVERIFY inside a handler leaves only that handler, so this list also proves that
    // each window was reached, once and in this order.
    QCOMPARE(steps, (QStringList{QStringLiteral("settings"), QStringLiteral("brad"), QStringLiteral("gokan")}));
    // The settings window was a child of the main window, so one left undeleted would be found
    // here.
    QVERIFY(!main.findChild<frmSetting*>());
    QCOMPARE(modMain.Prof_Data[3], QStringLiteral("405"));
    QCOMPARE(modMain.Prof_Data[0], QStringLiteral("1970"));
    QVERIFY(!modMain.Brad_Flag);
    QVERIFY(toolkit.boxes.isEmpty());
}

// Windows may activate the settings window while the blood-type window above it is
// still open (around its show and its close). The field is chosen only once that
// window is gone: with the code it copied, selected.
void tst_SettingsChain::activationWhileTheBloodTypeWindowIsUp()
{
    ModMain modMain;
    modMain.Prof_Data[3] = QStringLiteral("242");
    RecordingToolkit toolkit;
    FakeClock clock;
    ScriptedRandom random;
    const AppServices services{toolkit, clock, random, modMain};

    frmSetting settings(services);
    settings.show();
    QApplication::setActiveWindow(&settings);
    QVERIFY(QTest::qWaitForWindowActive(&settings));
    auto* field3 = settings.findChild<QLineEdit*>(QStringLiteral("txtIn(3)"));
    bool chose = false;
    whenModalOpens(&settings, [&](QWidget* brad) {
        QVERIFY(modMain.Brad_Flag);
        QEvent activate(QEvent::WindowActivate);
        // sendEvent delivers at once and does not take ownership, so the next line already sees
        // the effect and the same stack event can be sent again below.
        QApplication::sendEvent(&settings, &activate);
        QVERIFY(modMain.Brad_Flag);  // not used up while the window is up
        QTest::mouseClick(brad->findChild<QRadioButton*>(QStringLiteral("opABO(3)")), Qt::LeftButton);
        QTest::mouseClick(brad->findChild<QRadioButton*>(QStringLiteral("opRH(2)")), Qt::LeftButton);
        // Repeated with the options chosen but nothing copied yet, the last moment at which an
        // early activation could use up the flag.
        QApplication::sendEvent(&settings, &activate);
        chose = true;
        QTest::mouseClick(brad->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    QTest::mouseClick(settings.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(chose);
    QTRY_COMPARE(QApplication::focusWidget(), field3);
    QCOMPARE(field3->text(), QStringLiteral("405"));
    QCOMPARE(field3->selectedText(), QStringLiteral("405"));
    QVERIFY(!modMain.Brad_Flag);
}


void tst_SettingsChain::windowDeletedUnderItsModalWindow_data()
{
    QTest::addColumn<QString>("under");   // the window deleted
    QTest::addColumn<QString>("opener");  // its button that opens the modal window
    QTest::addColumn<QString>("modal");
    QTest::newRow("main window under the settings window") << u"frmLOTO"_qs << u"comSet"_qs << u"frmSetting"_qs;
    QTest::newRow("settings window under the blood-type window") << u"frmSetting"_qs << u"Command1"_qs << u"frmBrad"_qs;
    QTest::newRow("settings window under the era table") << u"frmSetting"_qs << u"comSanshou"_qs << u"frmgokan"_qs;
}
// A window deleted while its modal window is up takes that window along: the modal
// loop ends, the handler that opened it returns, and nothing is destroyed twice.
void tst_SettingsChain::windowDeletedUnderItsModalWindow()
{
    QFETCH(QString, under);
    QFETCH(QString, opener);
    QFETCH(QString, modal);
    ModMain modMain;
    RecordingToolkit toolkit;
    FakeClock clock;
    ScriptedRandom random;
    const AppServices services{toolkit, clock, random, modMain};

    QWidget* window = under == u"frmLOTO"_qs ? static_cast<QWidget*>(new frmLOTO(services))
                                             : static_cast<QWidget*>(new frmSetting(services));
    const QPointer<QWidget> windowAlive(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPointer<QWidget> seenModal;
    whenModalOpens(window, [&](QWidget* shown) {
        QCOMPARE(shown->objectName(), modal);
        QCOMPARE(shown->parentWidget(), window);
        seenModal = shown;
        delete window;
    });
    window->findChild<QPushButton*>(opener)->click();  // returns once the modal loop ends

    QVERIFY(windowAlive.isNull());
    QVERIFY(seenModal.isNull());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// The winning-number guide of a main window deleted while its box is up puts nothing
// on the clipboard: the window is gone.
void tst_SettingsChain::mainWindowDeletedUnderTheGuideBox()
{
    ModMain modMain;
    RecordingToolkit toolkit;
    FakeClock clock;
    ScriptedRandom random;
    const AppServices services{toolkit, clock, random, modMain};

    auto* main = new frmLOTO(services);
    const QPointer<frmLOTO> mainAlive(main);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    toolkit.onMessageBox = [&](const RecordingToolkit::Box&) { delete main; };
    main->findChild<QAction*>(QStringLiteral("mnu_Loto"))->trigger();

    QVERIFY(mainAlive.isNull());
    QCOMPARE(toolkit.boxes.size(), 1);
    QVERIFY(toolkit.clipboard.isEmpty());
}

QTEST_MAIN(tst_SettingsChain)
#include "tst_settingschain.moc"
