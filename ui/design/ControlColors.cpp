/*
 * Each setter edits a copy of the widget's current palette and sets it back, so the other colours
 * survive and the two can be called in either order.
 */
#include "ui/design/ControlColors.h"

#include "ui/design/BgrColor.h"

#include <QPalette>
#include <QWidget>

void setBackColor(QWidget* widget, quint32 bgr, BackFill fill)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colorFromBgr(bgr));
    widget->setPalette(palette);
    // A button fills with its Button role unless told otherwise.
    widget->setBackgroundRole(QPalette::Window);
    // With ThroughParent the widget paints no background and its parent's shows.
    widget->setAutoFillBackground(fill == BackFill::Own);
}

void setTextColor(QWidget* widget, quint32 bgr)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colorFromBgr(bgr));
    palette.setColor(QPalette::Text, colorFromBgr(bgr));
    widget->setPalette(palette);
}
