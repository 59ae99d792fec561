/*
 * Reads the disc's lit state from the widget at each query, so there is no copy here to keep in
 * step.
 */
#include "ui/accessible/DiscShapeAccessible.h"

#include "ui/widgets/DiscShape.h"

DiscShapeAccessible::DiscShapeAccessible(DiscShape* disc) : QAccessibleWidget(disc, QAccessible::CheckBox) {}

DiscShape* DiscShapeAccessible::disc() const { return static_cast<DiscShape*>(widget()); }

QAccessible::State DiscShapeAccessible::state() const
{
    // Amended, not replaced, so what Qt reports about visibility and the like is kept.
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = disc()->isLit();
    s.readOnly = true;
    s.focusable = false;
    return s;
}

QString DiscShapeAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Description)
        return disc()->litStateDescription();
    return QAccessibleWidget::text(t);
}
