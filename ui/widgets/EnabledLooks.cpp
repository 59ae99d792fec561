#include "ui/widgets/EnabledLooks.h"

#include <QWidget>
#include <algorithm>

namespace {

// Turns off the repaint that Qt asks for when a control and its children change
// their enabled state, for as long as it lives. Only widgets whose updates were on
// are touched, and they are turned on again exactly as they were, without the
// repaint that QWidget::setUpdatesEnabled() would ask for.
class QuietRepaints {
public:
    explicit QuietRepaints(QWidget* control) { quieten(control); }
    QuietRepaints(const QuietRepaints&) = delete;
    QuietRepaints& operator=(const QuietRepaints&) = delete;
    ~QuietRepaints()
    {
        for (const QPointer<QWidget>& widget : m_quietened)
            if (widget)
                widget->setAttribute(Qt::WA_UpdatesDisabled, false);
    }

private:
    void quieten(QWidget* widget)
    {
        if (!widget->testAttribute(Qt::WA_UpdatesDisabled)) {
            widget->setAttribute(Qt::WA_UpdatesDisabled, true);
            m_quietened.push_back(widget);
        }
        for (QObject* child : widget->children()) {
            auto* childWidget = qobject_cast<QWidget*>(child);
            if (childWidget != nullptr && !childWidget->isWindow())
                quieten(childWidget);
        }
    }

    std::vector<QPointer<QWidget>> m_quietened;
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
            QMetaObject::invokeMethod(this, &EnabledLooks::settle, Qt::QueuedConnection);
        m_held.push_back(Held{control, control->isEnabled()});
    }
    const QuietRepaints quiet(control);
    control->setEnabled(enabled);
}

void EnabledLooks::settle()
{
    for (const Held& held : m_held)
        if (held.control && held.control->isEnabled() != held.shownEnabled)
            held.control->update();
    m_held.clear();
}
