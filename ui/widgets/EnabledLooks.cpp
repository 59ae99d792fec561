/*
 * Changes a control's enabled state at once and remembers which controls it touched until settle()
 * hands them over and empties the list.
 */
#include "ui/widgets/EnabledLooks.h"

#include <QWidget>
#include <algorithm>

EnabledLooks::EnabledLooks(QObject* parent) : QObject(parent) {}

void EnabledLooks::setEnabled(QWidget* control, bool enabled)
{
    if (control == nullptr)
        return;
    const bool changes = control->isEnabled() != enabled;
    // Qt records what was asked for even when nothing that shows changes.
    control->setEnabled(enabled);
    if (!changes || std::find(m_changed.begin(), m_changed.end(), control) != m_changed.end())
        return;
    // Only the first control of a batch queues the call. If settle() was called before it runs, it
    // finds an empty or a newer list.
    if (m_changed.empty())
        QMetaObject::invokeMethod(this, [this] { settle(); }, Qt::QueuedConnection);
    m_changed.emplace_back(control);
}

std::vector<QWidget*> EnabledLooks::settle()
{
    std::vector<QWidget*> changed;
    for (const QPointer<QWidget>& control : m_changed)
        if (control)
            changed.push_back(control);
    m_changed.clear();
    return changed;
}
