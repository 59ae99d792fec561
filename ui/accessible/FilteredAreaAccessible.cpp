/*
 * Filters the widget's children afresh on each query and answers the count, the lookup by index
 * and the reverse lookup from that one list, so the three agree. Nothing is cached, so an index
 * holds only until a child is added, removed or left out.
 */
#include "ui/accessible/FilteredAreaAccessible.h"

#include "ui/widgets/FilteredArea.h"

#include <QFocusFrame>
#include <QMenu>

FilteredAreaAccessible::FilteredAreaAccessible(FilteredArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

QList<QWidget*> FilteredAreaAccessible::shownChildren() const
{
    // The same children Qt gives any widget (no windows, menus or focus frames),
    // less the ones left out.
    QList<QWidget*> shown;
    for (QObject* object : widget()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || qobject_cast<QMenu*>(child) || qobject_cast<QFocusFrame*>(child)
            || FilteredArea::isLeftOut(child))
            continue;
        shown.append(child);
    }
    return shown;
}

int FilteredAreaAccessible::childCount() const { return static_cast<int>(shownChildren().size()); }

QAccessibleInterface* FilteredAreaAccessible::child(int index) const
{
    const QList<QWidget*> shown = shownChildren();
    if (index < 0 || index >= shown.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

// The inverse of child(). A null interface, an object that is not a widget and a widget missing
// from the filtered list all give -1.
int FilteredAreaAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    auto* childWidget = qobject_cast<QWidget*>(child->object());
    return childWidget ? static_cast<int>(shownChildren().indexOf(childWidget)) : -1;
}
