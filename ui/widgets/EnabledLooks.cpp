#include "ui/widgets/EnabledLooks.h"

#include <QAbstractButton>
#include <QWidget>
#include <algorithm>

namespace {

// Turns off the repaint that Qt asks for when a control and its children change
// their enabled state, for as long as it lives. Only widgets whose updates were on
// are touched, and they are turned on again exactly as they were, without the
// repaint that QWidget::setUpdatesEnabled() would ask for.
//
// Disabling does more than change the enabled state, and enabling again does not
// undo it: the focus moves on to a control outside, and a pressed button is let
// go. The repaints those ask for must not be lost with the others, or the control
// would go on showing a focus frame or a pressed face it no longer has: a widget
// whose focus or pressed state changed meanwhile is asked to repaint again once
// its updates are on.
class QuietRepaints {
public:
    explicit QuietRepaints(QWidget* control) { quieten(control); }
    QuietRepaints(const QuietRepaints&) = delete;
    QuietRepaints& operator=(const QuietRepaints&) = delete;
    ~QuietRepaints()
    {
        for (const Quietened& quietened : m_quietened) {
            QWidget* widget = quietened.widget;
            if (widget == nullptr)
                continue;
            widget->setAttribute(Qt::WA_UpdatesDisabled, false);
            if (lookBesideEnabled(widget) != quietened.look)
                widget->update();
        }
    }

private:
    // What a widget shows besides its enabled state that disabling it may change.
    struct Look {
        bool focused = false;
        bool pressed = false;
        bool operator==(const Look&) const = default;
    };
    struct Quietened {
        QPointer<QWidget> widget;
        Look look;  // before the change
    };

    static Look lookBesideEnabled(const QWidget* widget)
    {
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        return Look{widget->hasFocus(), button != nullptr && button->isDown()};
    }

    void quieten(QWidget* widget)
    {
        if (!widget->testAttribute(Qt::WA_UpdatesDisabled)) {
            widget->setAttribute(Qt::WA_UpdatesDisabled, true);
            m_quietened.push_back(Quietened{widget, lookBesideEnabled(widget)});
        }
        for (QObject* child : widget->children()) {
            auto* childWidget = qobject_cast<QWidget*>(child);
            if (childWidget != nullptr && !childWidget->isWindow())
                quieten(childWidget);
        }
    }

    std::vector<Quietened> m_quietened;
};

}  // namespace

EnabledLooks::EnabledLooks(QObject* parent) : QObject(parent) {}

void EnabledLooks::setEnabled(QWidget* control, bool enabled)
{
    if (control == nullptr)
        return;
    if (control->isEnabled() == enabled) {
        // Nothing that shows changes; Qt still records what was asked for.
        control->setEnabled(enabled);
        return;
    }
    const auto held = std::find_if(m_held.begin(), m_held.end(),
                                   [control](const Held& h) { return h.control == control; });
    if (held == m_held.end()) {
        if (m_held.empty())
            QMetaObject::invokeMethod(this, [this] { settle(); }, Qt::QueuedConnection);
        m_held.push_back(Held{control, control->isEnabled()});
    }
    const QuietRepaints quiet(control);
    control->setEnabled(enabled);
}

std::vector<QWidget*> EnabledLooks::settle()
{
    std::vector<QWidget*> repainted;
    for (const Held& held : m_held) {
        if (held.control && held.control->isEnabled() != held.shownEnabled) {
            held.control->update();
            repainted.push_back(held.control);
        }
    }
    m_held.clear();
    return repainted;
}
