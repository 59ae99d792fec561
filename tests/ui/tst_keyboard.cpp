#include "FakeServices.h"
#include "ModalDriver.h"
#include "RunDriver.h"

#include "profile/ModMain.h"
#include "toolkit/AppServices.h"
#include "ui/design/Fonts.h"
#include "ui/windows/frmBrad.h"
#include "ui/windows/frmLOTO.h"
#include "ui/windows/frmSetting.h"
#include "ui/windows/frmgokan.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

// Every window by keyboard alone: keys go to whatever has the focus, as they
// would for a user who never touches the mouse.
class tst_Keyboard : public QObject, protected FakeServices {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    static QWidget* focus() { return QApplication::focusWidget(); }
    static QString focusName() { return focus() ? focus()->objectName() : QStringLiteral(u"(none)"); }
    // A key for the focused control; fails when nothing has the focus.
    static bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = focus();
        if (!target)
            return false;
        QTest::keyClick(target, key, modifiers);
        return true;
    }
    // How long a wait for the window system may last: a deadline, not a measure. A
    // native platform hands activations, focus changes and popups through its own
    // message queue, which a busy machine empties late; a count of event-loop turns
    // would run out before them.
    static constexpr int kWindowSystemDeadlineMs = 10000;

    static bool showActive(QWidget& window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window, kWindowSystemDeadlineMs);
    }
    // Lets events through until `done` holds; false when it does not within the deadline.
    static bool processUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWindowSystemDeadlineMs); }
    bool advanceUntil(frmLOTO& w, const std::function<bool()>& done) { return advanceRunUntil(w.run(), m_clock, done); }
    static QString text(QWidget& window, const QString& label) { return window.findChild<QLabel*>(label)->text(); }

private slots:
    void initTestCase() { installFontSubstitutions(); }
    void init()
    {
        m_modMain = ModMain{};
        m_modMain.Back_Color = 0xC0FFC0;
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_modMain.App_Path = m_dir->path();
        m_modMain.Prof_Data = ProfileTexts{u"1999"_qs, u"0930"_qs, u"19910812"_qs, u"242"_qs,
                                           u"19981231"_qs, u"0216"_qs, u"19990912"_qs, u"07"_qs};
        m_toolkit = RecordingToolkit{};
    }
    void cleanup() { m_dir.reset(); }

    void manualRunByKeyboard_data()
    {
        QTest::addColumn<Qt::Key>("startKey");
        QTest::addColumn<Qt::Key>("stopKey");
        QTest::newRow("Space") << Qt::Key_Space << Qt::Key_Space;
        QTest::newRow("Enter") << Qt::Key_Return << Qt::Key_Enter;
    }
    // Tab to Start, start, stop each of the three sets, start again, and leave by
    // the menu: no Tab during the run, and never a key with nothing focused.
    void manualRunByKeyboard()
    {
        QFETCH(Qt::Key, startKey);
        QFETCH(Qt::Key, stopKey);
        frmLOTO w(m_services, nullptr, RouletteRun::Drive::Manual);
        QVERIFY(showActive(w));
        QCOMPARE(focusName(), u"comSet"_qs);
        QVERIFY(press(Qt::Key_Tab));
        QCOMPARE(focusName(), u"comStart"_qs);
        QVERIFY(press(startKey));
        QVERIFY(w.run().isRunning());

        for (int set = 1; set <= 3; ++set) {
            QVERIFY(advanceUntil(w, [&] { return w.run().state() == RouletteRun::State::Flash && w.run().currentSet() == set; }));
            QVERIFY(advanceUntil(w, [&] { return w.run().flashCycle() >= 2; }));
            QCOMPARE(focusName(), u"comStop"_qs);
            QVERIFY(press(stopKey));
            QVERIFY(advanceUntil(w, [&] { return w.run().state() != RouletteRun::State::Flash; }));
            QCOMPARE(w.run().currentSet(), set);
            QVERIFY(w.isStopFlagSet());
            QVERIFY(!text(w, QStringLiteral(u"lbansbox(%1)").arg(set - 1)).startsWith(u"LOTO"));
        }
        QVERIFY(advanceUntil(w, [&] { return !w.run().isRunning(); }));
        QVERIFY(text(w, u"Label6"_qs) != u"00"_qs);
        // Back where the run began: the next key starts the next run.
        QCOMPARE(focusName(), u"comStart"_qs);
        QVERIFY(press(startKey));
        QVERIFY(w.run().isRunning());

        // Exit from the menu, with the run going on: the keys go to the window, as
        // nothing in it has the focus now.
        QCOMPARE(focus(), nullptr);
        QCOMPARE(QApplication::activeWindow(), &w);
        QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
        QVERIFY(processUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), u"mnu_file"_qs);
        QTest::keyClick(menu, Qt::Key_X);
        QVERIFY(processUntil([&] { return !w.isVisible(); }));
        QVERIFY(!w.run().isRunning());
    }

    // In fully automatic mode Stop is never enabled, so the focus waits for the end.
    void fullyAutomaticRunGivesTheFocusBack()
    {
        frmLOTO w(m_services, nullptr, RouletteRun::Drive::Manual);
        QVERIFY(showActive(w));
        w.findChild<QRadioButton*>(u"Option2(1)"_qs)->setFocus(Qt::TabFocusReason);
        QVERIFY(press(Qt::Key_Up));
        QVERIFY(w.isFullyAutomatic());
        QVERIFY(press(Qt::Key_Backtab));  // the weight groups
        QVERIFY(press(Qt::Key_Backtab));
        QVERIFY(press(Qt::Key_Backtab));
        QVERIFY(press(Qt::Key_Backtab));
        QVERIFY(press(Qt::Key_Backtab));
        QVERIFY(press(Qt::Key_Backtab));
        QCOMPARE(focusName(), u"comStart"_qs);
        QVERIFY(press(Qt::Key_Space));
        QVERIFY(advanceUntil(w, [&] { return w.run().state() == RouletteRun::State::Flash; }));
        // Nothing the run disabled holds the focus, and it has not wandered on.
        QCOMPARE(focus(), nullptr);
        QVERIFY(!w.findChild<QPushButton*>(u"comStop"_qs)->isEnabled());
        QVERIFY(advanceUntil(w, [&] { return !w.run().isRunning(); }));
        QCOMPARE(focusName(), u"comStart"_qs);
    }

    // A click on Start gives the focus to Start, and after the run it is there again:
    // the mouse user sees the same window as before.
    void mouseRunLeavesTheFocusOnStart()
    {
        frmLOTO w(m_services, nullptr, RouletteRun::Drive::Manual);
        QVERIFY(showActive(w));
        auto* start = w.findChild<QPushButton*>(u"comStart"_qs);
        auto* stop = w.findChild<QPushButton*>(u"comStop"_qs);
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(w.run().isRunning());
        for (int set = 1; set <= 3; ++set) {
            QVERIFY(advanceUntil(w, [&] { return w.run().state() == RouletteRun::State::Flash && w.run().currentSet() == set; }));
            QTest::mouseClick(stop, Qt::LeftButton);
            QVERIFY(advanceUntil(w, [&] { return w.run().state() != RouletteRun::State::Flash; }));
        }
        QVERIFY(advanceUntil(w, [&] { return !w.run().isRunning(); }));
        QCOMPARE(focus(), start);
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Start") << u"comStart"_qs;
        QTest::newRow("Stop") << u"comStop"_qs;
        QTest::newRow("Settings") << u"comSet"_qs;
    }
    // In the main window, as in the dialogs.
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        frmLOTO w(m_services, nullptr, RouletteRun::Drive::Manual);
        QVERIFY(showActive(w));
        auto* target = w.findChild<QPushButton*>(button);
        target->setFocus(Qt::TabFocusReason);
        int clicks = 0;
        connect(target, &QPushButton::clicked, this, [&] { ++clicks; });
        bool opened = false;
        if (button == u"comSet"_qs)
            whenModalOpens(&w, [&](QWidget* modal) {
                opened = qobject_cast<frmSetting*>(modal) != nullptr;
                modal->close();
            });
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(clicks, 1);
        QCOMPARE(w.run().isRunning(), button == u"comStart"_qs);
        QCOMPARE(w.isStopFlagSet(), button == u"comStop"_qs);
        QCOMPARE(opened, button == u"comSet"_qs);
        w.run().abort();
    }

    // No dialog has a default button: Enter presses a button only when it has the focus.
    void dialogsHaveNoDefaultButton()
    {
        frmSetting settings(m_services);
        frmBrad brad(m_services, nullptr);
        frmgokan gokan(m_services);
        for (QWidget* window : std::initializer_list<QWidget*>{&settings, &brad, &gokan}) {
            QVERIFY(showActive(*window));
            for (QPushButton* button : window->findChildren<QPushButton*>()) {
                QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
                QVERIFY2(!button->autoDefault(), qPrintable(button->objectName()));
            }
            window->hide();
        }
    }

    // A, then AA, then Rh−, then copy: by arrows, Tab and Enter. Enter on an option
    // neither copies nor closes.
    void bloodTypeChooserByKeyboard()
    {
        QWidget settings;
        auto* field = new QLineEdit(u"242"_qs, &settings);
        frmBrad brad(m_services, field, &settings);
        QVERIFY(showActive(brad));
        QCOMPARE(focusName(), u"opABO(1)"_qs);

        QVERIFY(press(Qt::Key_Return));
        QVERIFY(brad.isVisible());
        QCOMPARE(field->text(), u"242"_qs);

        QVERIFY(press(Qt::Key_Tab));
        QCOMPARE(focusName(), u"opABO_1(0)"_qs);
        QVERIFY(press(Qt::Key_Space));
        QCOMPARE(text(brad, u"lbBrad"_qs), u"242"_qs);
        QVERIFY(press(Qt::Key_Right));
        QCOMPARE(focusName(), u"opABO_1(1)"_qs);
        QCOMPARE(text(brad, u"lbBrad"_qs), u"262"_qs);
        QVERIFY(press(Qt::Key_Enter));
        QVERIFY(brad.isVisible());
        QCOMPARE(field->text(), u"242"_qs);

        // On to the Rh group, whose selected option is its one stop.
        while (focus() && focus()->objectName() != u"opRH(0)"_qs && focus()->objectName() != u"Command1"_qs)
            QVERIFY(press(Qt::Key_Tab));
        QCOMPARE(focusName(), u"opRH(0)"_qs);
        QVERIFY(press(Qt::Key_Down));
        QCOMPARE(text(brad, u"lbBrad"_qs), u"268"_qs);
        QVERIFY(press(Qt::Key_Return));
        QVERIFY(brad.isVisible());

        QVERIFY(press(Qt::Key_Tab));
        QCOMPARE(focusName(), u"Command1"_qs);
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(field->text(), u"268"_qs);
        QVERIFY(!brad.isVisible());
        QCOMPARE(brad.result(), int(QDialog::Accepted));
    }

    // Tab leaves the box with the text as it was; Enter on 閉じる closes.
    void eraTableByKeyboard()
    {
        frmgokan gokan(m_services);
        QVERIFY(showActive(gokan));
        auto* box = gokan.findChild<QPlainTextEdit*>(u"Text1"_qs);
        QCOMPARE(focus(), box);
        const QString before = box->toPlainText();
        QVERIFY(press(Qt::Key_PageDown));
        QVERIFY(press(Qt::Key_Tab));
        QCOMPARE(focusName(), u"Command1"_qs);
        QCOMPARE(box->toPlainText(), before);
        QVERIFY(press(Qt::Key_Backtab));
        QCOMPARE(focus(), box);
        QCOMPARE(box->toPlainText(), before);
        QVERIFY(press(Qt::Key_Backtab));
        QCOMPARE(focusName(), u"Command1"_qs);
        QVERIFY(press(Qt::Key_Return));
        QVERIFY(!gokan.isVisible());
        QCOMPARE(gokan.result(), int(QDialog::Accepted));
    }

    // Type, move on with Enter, save from the menu, close with 閉じる.
    void settingsWithSaveByKeyboard()
    {
        frmSetting settings(m_services);
        QVERIFY(showActive(settings));
        QCOMPARE(focusName(), u"txtIn(0)"_qs);
        QTest::keyClicks(focus(), u"2001"_qs);
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(focusName(), u"txtIn(1)"_qs);
        QTest::keyClicks(focus(), u"1224"_qs);

        QVERIFY(press(Qt::Key_F, Qt::AltModifier));
        QVERIFY(processUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), u"mnu2_file"_qs);
        QTest::keyClick(menu, Qt::Key_S);
        QVERIFY(processUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        QFile file(QDir(m_dir->path()).filePath(u"Loto.dat"_qs));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("\"2001\",\"1224\",\"19910812\",\"242\",\"19981231\",\"0216\",\"19990912\",\"07\"\r\n"));
        QCOMPARE(m_modMain.Prof_Data[1], u"1224"_qs);
        QVERIFY(settings.isVisible());

        // Back in the field, then on to 閉じる: Tab through the rest of the fields.
        QVERIFY(processUntil([] { return focus() != nullptr; }));
        QCOMPARE(focusName(), u"txtIn(1)"_qs);
        while (focus() && focus()->objectName() != u"comClose"_qs && focus()->objectName() != u"txtIn(0)"_qs)
            QVERIFY(press(Qt::Key_Tab));
        QCOMPARE(focusName(), u"comClose"_qs);
        QVERIFY(press(Qt::Key_Return));
        QVERIFY(!settings.isVisible());
    }

    // 参照 by Enter, a code chosen and copied by keys, and back in the blood-type
    // field with the code selected; then 西暦参照, closed by Enter, leaves the focus.
    void lookUpsFromTheSettingsByKeyboard()
    {
        frmSetting settings(m_services);
        QVERIFY(showActive(settings));
        while (focus() && focus()->objectName() != u"Command1"_qs && focus()->objectName() != u"comClose"_qs)
            QVERIFY(press(Qt::Key_Backtab));
        QCOMPARE(focusName(), u"Command1"_qs);
        bool chose = false;
        whenModalOpens(&settings, [&](QWidget* modal) {
            QVERIFY(qobject_cast<frmBrad*>(modal));
            QVERIFY(processUntil([&] { return focus() && focus()->window() == modal; }));
            QCOMPARE(focusName(), u"opABO(1)"_qs);
            QVERIFY(press(Qt::Key_Down));  // B
            QVERIFY(press(Qt::Key_Tab));   // its genotypes
            QCOMPARE(focusName(), u"opABO_2(0)"_qs);
            QVERIFY(press(Qt::Key_Right));  // no genotype is chosen yet: the focus moves alone
            QVERIFY(press(Qt::Key_Space));  // BB
            QVERIFY(press(Qt::Key_Tab));
            QCOMPARE(focusName(), u"opRH(0)"_qs);
            QVERIFY(press(Qt::Key_Down));
            QVERIFY(press(Qt::Key_Down));  // 不明
            QVERIFY(press(Qt::Key_Tab));
            QCOMPARE(focusName(), u"Command1"_qs);
            chose = true;
            QVERIFY(press(Qt::Key_Return));
        });
        QVERIFY(press(Qt::Key_Return));
        QVERIFY(chose);
        auto* field = settings.findChild<QLineEdit*>(u"txtIn(3)"_qs);
        QVERIFY(processUntil([&] { return focus() == field; }));
        QCOMPARE(field->text(), u"385"_qs);
        QCOMPARE(field->selectedText(), u"385"_qs);
        QVERIFY(!m_modMain.Brad_Flag);

        field->setCursorPosition(1);
        while (focus() && focus()->objectName() != u"comSanshou"_qs && focus()->objectName() != u"txtIn(0)"_qs)
            QVERIFY(press(Qt::Key_Tab));
        QCOMPARE(focusName(), u"comSanshou"_qs);
        bool opened = false;
        whenModalOpens(&settings, [&](QWidget* modal) {
            QVERIFY(qobject_cast<frmgokan*>(modal));
            QVERIFY(processUntil([&] { return focus() && focus()->window() == modal; }));
            opened = true;
            QVERIFY(press(Qt::Key_Tab));
            QCOMPARE(focusName(), u"Command1"_qs);
            QVERIFY(press(Qt::Key_Return));
        });
        QVERIFY(press(Qt::Key_Return));
        QVERIFY(opened);
        QVERIFY(processUntil([&] { return settings.isActiveWindow() && focus() != nullptr; }));
        QCOMPARE(focusName(), u"comSanshou"_qs);
        QCOMPARE(field->text(), u"385"_qs);
    }

    void menuKeepsTheFieldAsItWas_data()
    {
        QTest::addColumn<QList<QKeyCombination>>("keys");
        const QKeyCombination alt(Qt::Key_Alt);
        const QKeyCombination escape(Qt::Key_Escape);
        QTest::newRow("Alt alone, then Alt") << QList<QKeyCombination>{alt, alt};
        QTest::newRow("Alt alone, then Esc") << QList<QKeyCombination>{alt, escape};
        QTest::newRow("Alt+F, Esc, Esc") << QList<QKeyCombination>{Qt::AltModifier | Qt::Key_F, escape, escape};
    }
    // Coming back from the menu bar or a menu is no focus change of the user's.
    void menuKeepsTheFieldAsItWas()
    {
        QFETCH(QList<QKeyCombination>, keys);
        frmSetting settings(m_services);
        QVERIFY(showActive(settings));
        auto* field = settings.findChild<QLineEdit*>(u"txtIn(2)"_qs);
        QVERIFY(press(Qt::Key_Tab));
        QVERIFY(press(Qt::Key_Tab));
        QCOMPARE(focus(), field);
        QCOMPARE(field->selectedText(), field->text());  // a real focus change selects
        QVERIFY(press(Qt::Key_End));
        QVERIFY(press(Qt::Key_Left));
        QVERIFY(press(Qt::Key_Left));
        QCOMPARE(field->cursorPosition(), 6);

        bool leftTheField = false;
        for (const QKeyCombination key : keys) {
            QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : focus();
            QVERIFY(target);
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
            QCoreApplication::processEvents();
            leftTheField = leftTheField || focus() != field;
        }
        QVERIFY(leftTheField);  // the menu bar had the focus in between
        QVERIFY(processUntil([&] { return focus() == field && !QApplication::activePopupWidget(); }));
        QVERIFY(!field->hasSelectedText());
        QCOMPARE(field->cursorPosition(), 6);
        QTest::keyClick(field, Qt::Key_5);
        QCOMPARE(field->text(), u"199108512"_qs);
    }

    // Each window closes by keyboard alone.
    void settingsClosesFromItsMenu()
    {
        frmSetting settings(m_services);
        QVERIFY(showActive(settings));
        QVERIFY(press(Qt::Key_F, Qt::AltModifier));
        QVERIFY(processUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_X);
        QVERIFY(processUntil([&] { return !settings.isVisible(); }));
        QCOMPARE(settings.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
