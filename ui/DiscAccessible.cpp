/*
 * Presents a disc to screen readers as a check box that is checked while the disc is lit and that
 * the user can neither change nor focus.
 */
#include "ui/DiscAccessible.h"

#include "ui/DiscShape.h"

DiscAccessible::DiscAccessible(DiscShape* disc) : QAccessibleWidget(disc, QAccessible::CheckBox) {}

// The cast holds because the constructor takes nothing but a DiscShape.
DiscShape* DiscAccessible::disc() const { return static_cast<DiscShape*>(widget()); }

QAccessible::State DiscAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = disc()->isLit();
    s.readOnly = true;
    s.focusable = false;
    return s;
}

QString DiscAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Description)
        return disc()->litStateDescription();
    return QAccessibleWidget::text(t);
}
