/*
 * Sets a widget's background or text colour in a copy of its palette and puts that back, so the
 * other roles keep their colours.
 */
#include "ui/ControlColors.h"

#include "ui/BgrColor.h"

#include <QPalette>
#include <QWidget>

void SetBackColor(QWidget* widget, quint32 bgr, BackFill fill)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColorFromBgr(bgr));
    widget->setPalette(palette);
    // A button fills with its Button role unless told otherwise.
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(fill == BackFill::Own);
}

void SetTextColor(QWidget* widget, quint32 bgr)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColorFromBgr(bgr));
    // Labels draw with WindowText and text fields with Text, so both are set.
    palette.setColor(QPalette::Text, QColorFromBgr(bgr));
    widget->setPalette(palette);
}
