/*
 * Answers questions about an area's accessible children from one filtered list, rebuilt from the
 * live widget tree at each call. The count, the lookup by index and the reverse lookup share that
 * list, so their numbering agrees as long as the tree stays the same between calls.
 */
#include "ui/AccessibleAreaInterface.h"

#include "ui/AccessibleArea.h"

#include <QFocusFrame>
#include <QMenu>

AccessibleAreaInterface::AccessibleAreaInterface(AccessibleArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

QList<QWidget*> AccessibleAreaInterface::shownChildren() const
{
    // The same children Qt gives any widget (no windows, menus or focus frames),
    // less the ones left out.
    QList<QWidget*> shown;
    for (QObject* object : widget()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // children() also lists objects that are not widgets, such as layouts; the cast gives null
        // for those.
        if (!child || child->isWindow() || qobject_cast<QMenu*>(child) || qobject_cast<QFocusFrame*>(child)
            || AccessibleArea::isLeftOut(child))
            continue;
        shown.append(child);
    }
    return shown;
}

int AccessibleAreaInterface::childCount() const { return static_cast<int>(shownChildren().size()); }

QAccessibleInterface* AccessibleAreaInterface::child(int index) const
{
    const QList<QWidget*> shown = shownChildren();
    if (index < 0 || index >= shown.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

int AccessibleAreaInterface::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    // An interface without a widget behind it gives -1, and so does a widget that was left out, as
    // the filtered list does not hold it.
    auto* childWidget = qobject_cast<QWidget*>(child->object());
    return childWidget ? static_cast<int>(shownChildren().indexOf(childWidget)) : -1;
}
