#include "AccessibleEvents.h"
#include "EventCounter.h"
#include "ShownPixels.h"
#include "ui/widgets/EnabledLooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

// A control whose enabled state changes shows the change in the next frame, and
// one changed and changed back before it never shows the state it had in between:
// it looks as it did, unless disabling changed something for good (the focus moved
// on, a pressed button was let go), which shows. The state itself, the focus and
// what screen readers hear change at once.
class TestEnabledLooks : public QObject {
    Q_OBJECT

private:
    enum class Target { Button, Group };
    // What the target shows before the changes besides being enabled: nothing more,
    // the focus frame (of the group's checked option), or the pressed face that a
    // press of the mouse or of Space gives the button.
    enum class Before { Plain, Focused, Pressed };

    // What a widget's paint shows of the states that enabling and disabling it
    // may change.
    struct Look {
        bool enabled = true;
        bool focused = false;
        bool pressed = false;
        bool operator==(const Look&) const = default;
        static Look of(const QWidget* widget)
        {
            const auto* button = qobject_cast<const QPushButton*>(widget);
            return Look{widget->isEnabled(), widget->hasFocus(), button != nullptr && button->isDown()};
        }
    };

    // The look each paint of the watched widgets showed, as they start it.
    class PaintedLooks : public QObject {
    public:
        explicit PaintedLooks(const std::vector<QWidget*>& watched)
        {
            for (QWidget* widget : watched)
                widget->installEventFilter(this);
        }
        std::vector<std::pair<const QWidget*, Look>> painted;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                const auto* widget = static_cast<const QWidget*>(watched);
                painted.emplace_back(widget, Look::of(widget));
            }
            return false;
        }
    };

    // A window with a button and a group of two options, as the main window's
    // locked controls are; paints of each are counted.
    struct Window {
        QWidget window;
        QPushButton* button = new QPushButton(QStringLiteral("Start"), &window);
        QGroupBox* group = new QGroupBox(QStringLiteral("Mode"), &window);
        QRadioButton* first = new QRadioButton(QStringLiteral("one"), group);
        QRadioButton* second = new QRadioButton(QStringLiteral("two"), group);
        EnabledLooks looks;
        std::vector<std::unique_ptr<EventCounter>> paints;

        Window()
        {
            window.resize(260, 140);
            button->setGeometry(10, 10, 100, 40);
            group->setGeometry(120, 10, 130, 110);
            first->setGeometry(10, 30, 100, 25);
            second->setGeometry(10, 65, 100, 25);
            first->setChecked(true);
            for (QWidget* w : std::initializer_list<QWidget*>{button, group, first, second})
                paints.push_back(std::make_unique<EventCounter>(w, QEvent::Paint));
        }
        QWidget* target(Target t) const { return t == Target::Button ? static_cast<QWidget*>(button) : group; }
        // What a frame of the main window does: settle, then paint what is marked.
        void frame()
        {
            looks.settle();
            QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
        }
        void clearCounts()
        {
            for (auto& p : paints)
                p->count = 0;
        }
        int paintsOf(Target t) const
        {
            return t == Target::Button ? paints[0]->count : paints[1]->count + paints[2]->count + paints[3]->count;
        }
        std::vector<QWidget*> paintedOf(Target t) const
        {
            if (t == Target::Button)
                return {button};
            return {group, first, second};
        }
        // Shown and active, with the focus on `focus` or nowhere. The window is made
        // active in Qt at once instead of waiting for the window system, which a busy
        // machine may keep waiting; it takes the focus as a keyboard user's Tab gives
        // it, which every style shows with a frame.
        bool shown(QWidget* focus = nullptr)
        {
            if (!QTest::qWaitForWindowExposed(&window))
                return false;
            QApplication::setActiveWindow(&window);
            window.setAttribute(Qt::WA_KeyboardFocusChange);
            if (focus != nullptr)
                focus->setFocus(Qt::TabFocusReason);
            else if (QWidget* focused = window.focusWidget())
                focused->clearFocus();
            QCoreApplication::processEvents();
            frame();
            if (!ShownPixels::settled(window))
                return false;
            clearCounts();
            return true;
        }
    };

private slots:
    void changesShowInTheNextFrameOnly_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<Before>("before");
        QTest::addColumn<QList<bool>>("changes");
        // Of the target and its children, in the next frame. A control changed back
        // is painted as often as Qt asks for, as long as no paint shows a look it
        // does not have: the count is left open.
        QTest::addColumn<std::optional<int>>("paints");
        const auto B = Target::Button;
        const auto G = Target::Group;
        const std::optional<int> asQtAsks;
        QTest::newRow("button disabled") << B << Before::Plain << QList<bool>{false} << std::optional(1);
        QTest::newRow("button disabled, enabled again") << B << Before::Plain << QList<bool>{false, true} << asQtAsks;
        QTest::newRow("button enabled as it is") << B << Before::Plain << QList<bool>{true} << std::optional(0);
        QTest::newRow("button disabled twice over")
            << B << Before::Plain << QList<bool>{false, true, false} << std::optional(1);
        QTest::newRow("focused button disabled") << B << Before::Focused << QList<bool>{false} << std::optional(1);
        // The focus moved on and does not come back: the frame must go.
        QTest::newRow("focused button disabled, enabled again")
            << B << Before::Focused << QList<bool>{false, true} << std::optional(1);
        // Disabling lets the button go: it must not go on looking pressed.
        QTest::newRow("pressed button disabled, enabled again")
            << B << Before::Pressed << QList<bool>{false, true} << std::optional(1);
        QTest::newRow("group disabled, with its options") << G << Before::Plain << QList<bool>{false} << std::optional(3);
        QTest::newRow("group disabled, enabled again") << G << Before::Plain << QList<bool>{false, true} << asQtAsks;
        // The option that had the focus must lose its frame.
        QTest::newRow("group with the focus disabled, enabled again")
            << G << Before::Focused << QList<bool>{false, true} << asQtAsks;
    }
    void changesShowInTheNextFrameOnly()
    {
        QFETCH(Target, target);
        QFETCH(Before, before);
        QFETCH(QList<bool>, changes);
        QFETCH(std::optional<int>, paints);
        Window w;
        w.window.show();
        QWidget* focus = nullptr;
        if (before == Before::Focused)
            focus = target == Target::Button ? static_cast<QWidget*>(w.button) : w.first;
        QVERIFY(w.shown(focus));
        if (before == Before::Pressed) {
            w.button->setDown(true);
            w.frame();
            QVERIFY(ShownPixels::settled(w.window));
            w.clearCounts();
        }
        QCOMPARE(w.first->hasFocus(), before == Before::Focused && target == Target::Group);
        QCOMPARE(w.button->hasFocus(), before == Before::Focused && target == Target::Button);
        // Nothing but the enabled state shows, and it ends as it began.
        const bool looksAsBefore = before == Before::Plain && changes.last();
        const QImage shownBefore = ShownPixels::onScreen(w.window);
        QWidget* control = w.target(target);
        PaintedLooks painted(w.paintedOf(target));
        for (bool enabled : changes) {
            w.looks.setEnabled(control, enabled);
            QCOMPARE(control->isEnabled(), enabled);  // at once
            for (QObject* child : control->children())
                if (auto* option = qobject_cast<QWidget*>(child))
                    QCOMPARE(option->isEnabled(), enabled);
        }
        w.frame();
        if (paints)
            QCOMPARE(w.paintsOf(target), *paints);
        // No paint, during the changes or in the frame, showed a look that the
        // control and its options do not have in that frame.
        for (const auto& [widget, look] : painted.painted)
            QVERIFY2(look == Look::of(widget), widget->metaObject()->className());
        // Whatever was painted or left alone, the window shows the present states.
        const ShownPixels::Frames pixels = ShownPixels::shownThenPaintedAfresh(w.window);
        QCOMPARE(pixels.shown, pixels.paintedAfresh);
        if (looksAsBefore)
            QCOMPARE(pixels.shown, shownBefore);
    }

    void settlesByItselfWithoutAFrame()
    {
        Window w;
        w.window.show();
        QVERIFY(w.shown());
        w.looks.setEnabled(w.group, false);
        QCOMPARE(w.paintsOf(Target::Group), 0);
        // The event loop's next turn settles, the one after paints.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(w.paintsOf(Target::Group), 3);
        const ShownPixels::Frames pixels = ShownPixels::shownThenPaintedAfresh(w.window);
        QCOMPARE(pixels.shown, pixels.paintedAfresh);
    }

    void readersHearEveryChange()
    {
        Window w;
        w.window.show();
        QVERIFY(w.shown());
        AccessibleEvents heard;
        if (!AccessibleEvents::isRecording())
            QSKIP("no accessibility on this platform");
        w.looks.setEnabled(w.button, false);
        w.looks.setEnabled(w.button, true);
        w.frame();
        const QList<AccessibleEvents::Event> changes = heard.of(w.button, QAccessible::StateChanged);
        QCOMPARE(changes.size(), 2);
        for (const AccessibleEvents::Event& e : changes)
            QVERIFY(e.changedState.disabled);
    }

    void aDisabledControlGivesUpTheFocus()
    {
        Window w;
        w.window.show();
        QVERIFY(w.shown());
        w.window.activateWindow();
        w.button->setFocus();
        QVERIFY(w.button->hasFocus());
        w.looks.setEnabled(w.button, false);
        QVERIFY(!w.button->hasFocus());
    }
};

QTEST_MAIN(TestEnabledLooks)
#include "tst_enabledlooks.moc"
