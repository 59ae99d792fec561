/*
 * Paints a circle from its fill and border settings and keeps screen readers informed of whether
 * it is lit. Setters of painted values ignore a value already held, store a new one and ask for a
 * repaint. The border colour and the lit colour also pass through updateDescription(), which sends
 * an event only when the lit state differs from the one last told.
 */
#include "ui/DiscShape.h"

#include "ui/AccessibleFactory.h"
#include "ui/BgrColor.h"

#include <QAccessible>
#include <QPainter>
#include <QPen>

DiscShape::DiscShape(QWidget* parent) : QWidget(parent)
{
    AccessibleFactory::ensureInstalled();
    setAutoFillBackground(false);
    // Taking the present state as already told lets updateDescription() set the first text without
    // sending a change event.
    m_toldLit = isLit();
    updateDescription();
}

void DiscShape::setBorderColor(quint32 bgr)
{
    if (bgr == m_borderColor)
        return;
    m_borderColor = bgr;
    updateDescription();
    changed();
}

void DiscShape::setBorderWidth(int pixels)
{
    // Clamped before the comparison, so -3 on a disc of width 0 counts as no change.
    pixels = qMax(0, pixels);
    if (pixels == m_borderWidth)
        return;
    m_borderWidth = pixels;
    changed();
}

void DiscShape::setFillColor(quint32 bgr)
{
    if (bgr == m_fillColor)
        return;
    m_fillColor = bgr;
    changed();
}

void DiscShape::setFillStyle(FillStyle style)
{
    if (style == m_fillStyle)
        return;
    m_fillStyle = style;
    changed();
}

void DiscShape::setBorderStyle(BorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    changed();
}

void DiscShape::setLitColor(quint32 bgr)
{
    // This colour is not painted, so no repaint is asked for.
    m_litColor = bgr;
    updateDescription();
}

QString DiscShape::litDescription() { return QStringLiteral(u"点灯"); }
QString DiscShape::restDescription() { return QStringLiteral(u"消灯"); }

void DiscShape::changed() { update(); }

void DiscShape::updateDescription()
{
    const bool lit = isLit();
    const QString description = lit ? litDescription() : restDescription();
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
    if (lit == m_toldLit)
        return;
    m_toldLit = lit;
    // The event names the state bits that changed, not their new values; a reader fetches those
    // from the interface.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void DiscShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline lies inside the widget: its outer edge touches the widget's edges.
    const qreal pen = m_borderStyle == BorderStyle::Transparent ? 0.0 : m_borderWidth;
    // A pen is centred on its path: in a 20 px widget a pen of 4 insets the ellipse by 2 to 16 px,
    // and the stroke reaches 0 and 20.
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    if (m_fillStyle == FillStyle::Solid) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorFromBgr(m_fillColor));
        painter.drawEllipse(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    }
    // Qt draws a pen of width 0 as a one-pixel line, so no outline has to mean no drawing.
    if (pen > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colorFromBgr(m_borderColor), pen));
        painter.drawEllipse(box);
    }
}
