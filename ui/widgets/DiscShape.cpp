/*
 * Paints an ellipse, with a caption label's number over it, from pictures that are drawn once and
 * then copied. The look setters store a value and ask for a repaint; paintEvent() works out the
 * current look and takes its picture from the disc's last one, from a table shared between discs,
 * or by drawing it. Shape and number are then joined in a second cache. Separately, a change of
 * border or lit colour can send an accessibility event, at once or when tellLitState() is called.
 */
#include "ui/widgets/DiscShape.h"

#include "ui/design/BgrColor.h"

#include <QAccessible>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <algorithm>

DiscShape::DiscShape(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    // The starting state counts as told, so only a later change is announced.
    m_toldLit = isLit();
}

void DiscShape::setBorderColor(quint32 bgr)
{
    if (bgr == m_borderColor)
        return;
    m_borderColor = bgr;
    litStateMayHaveChanged();
    changed();
}

void DiscShape::setBorderWidth(int pixels)
{
    // Clamped before the comparison, so -1 on a width of 0 repaints nothing.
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
    m_litColor = bgr;
    // No repaint here: the lit colour is not part of the look that is drawn.
    litStateMayHaveChanged();
}

void DiscShape::setGround(Ground ground)
{
    if (ground == m_ground)
        return;
    m_ground = ground;
    // Qt then skips erasing the background, which works because a grounded picture fills every
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent, ground == Ground::PlainWindow);
    changed();
}

void DiscShape::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && m_ground == Ground::PlainWindow)
        changed();
    QWidget::changeEvent(event);
}

QString DiscShape::litDescription() { return QStringLiteral(u"点灯"); }
QString DiscShape::restDescription() { return QStringLiteral(u"消灯"); }

// No cache is dropped here: picture() compares looks at the next paint and notices the change.
void DiscShape::changed() { update(); }

void DiscShape::litStateMayHaveChanged()
{
    // The description is read from the state when asked for (DiscAccessible), so
    // it costs no event of its own.
    if (m_telling == Telling::AtOnce)
        tellLitState();
}

// Switching to AtOnce sends nothing by itself; a change held back waits for the next
// tellLitState().
void DiscShape::setTelling(Telling telling) { m_telling = telling; }

void DiscShape::tellLitState()
{
    const bool lit = isLit();
    // A state that changed and changed back between two calls is not announced.
    if (lit == m_toldLit)
        return;
    m_toldLit = lit;
    QAccessible::State changed;
    // This marks which state changed, not its new value.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

DiscShape::Look DiscShape::currentLook() const
{
    Look look;
    look.width = width();
    look.height = height();
    look.pixelRatio = devicePixelRatioF();
    look.pen = m_borderStyle == BorderStyle::Transparent ? 0 : m_borderWidth;
    // Values that are not drawn become 0, so looks that differ only in them share one picture.
    look.borderColor = look.pen > 0 ? m_borderColor : 0;
    look.filled = m_fillStyle == FillStyle::Solid;
    look.fillColor = look.filled ? m_fillColor : 0;
    look.grounded = m_ground == Ground::PlainWindow;
    look.ground = look.grounded ? palette().color(QPalette::Window).rgba() : 0;
    return look;
}

QImage DiscShape::picture() const
{
    const Look look = currentLook();
    if (m_lastPicture.isNull() || !(look == m_lastLook)) {
        m_lastLook = look;
        m_lastPicture = sharedPicture(look);
    }
    return m_lastPicture;
}

QImage DiscShape::sharedPicture(const Look& look)
{
    // A run shows a handful of looks; the bound only keeps odd uses from piling up.
    static constexpr qsizetype kMaxLooks = 64;
    static QHash<Look, QImage> pictures;

    if (const auto found = pictures.constFind(look); found != pictures.cend())
        return *found;

    // A grounded picture is opaque, and copying it blends nothing.
    QImage picture(QSize(look.width, look.height) * look.pixelRatio,
                   look.grounded ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(look.pixelRatio);
    picture.fill(look.grounded ? QColor::fromRgba(look.ground) : QColor(Qt::transparent));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline lies inside the widget: its outer edge touches the widget's edges.
    const qreal pen = look.pen;
    // A pen is centred on its path, hence the inset by half: width 27 and pen 3 give a box from
    // 1.5 to 25.5, and the outline covers 0 to 27.
    const QRectF box = QRectF(0, 0, look.width, look.height).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    if (look.filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorFromBgr(look.fillColor));
        painter.drawEllipse(box);
    }
    if (pen > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colorFromBgr(look.borderColor), pen));
        painter.drawEllipse(box);
    }
    painter.end();
    if (pictures.size() >= kMaxLooks)
        pictures.clear();
    pictures.insert(look, picture);
    return picture;
}

void DiscShape::setCaption(DiscLabel* caption)
{
    if (m_caption)
        m_caption->setDrawnBy(nullptr);
    m_caption = caption;
    if (caption)
        caption->setDrawnBy(this);
    update();
}

void DiscShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage shape = picture();
    // Both positions are relative to the parent, so the offset below means something only when
    // disc and label share one.
    const bool captioned = m_caption && !m_caption->isHidden() && m_caption->parentWidget() == parentWidget();
    const QImage number = captioned ? m_caption->picture(shape.devicePixelRatio()) : QImage();
    if (number.isNull()) {
        painter.drawImage(QPointF(0, 0), shape);
        return;
    }
    // A run shows each disc in a handful of looks; the bound only keeps odd uses
    // from piling up.
    static constexpr std::size_t kMaxComposed = 8;
    const QPoint offset = m_caption->pos() - pos();
    // Copies of an unmodified QImage share its cache key, so equal keys mean the same picture
    // without comparing pixels.
    const qint64 shapeKey = shape.cacheKey();
    auto found = std::find_if(m_composed.begin(), m_composed.end(),
                              [shapeKey](const Composed& c) { return c.shape == shapeKey; });
    // Entries are looked up by shape alone: a new number or offset replaces the entry for that
    // shape instead of adding another.
    if (found == m_composed.end() || found->number != number.cacheKey() || found->offset != offset) {
        // Clearing only when nothing was found keeps `found` valid for the assignment below.
        if (found == m_composed.end() && m_composed.size() >= kMaxComposed)
            m_composed.clear();
        // The number over the shape, cut off at the disc's edges as a paint of
        // the disc would cut it.
        Composed composed{shapeKey, number.cacheKey(), offset, shape.copy()};
        QPainter composer(&composed.picture);
        composer.drawImage(offset, number);
        composer.end();
        if (found == m_composed.end())
            found = m_composed.insert(m_composed.end(), std::move(composed));
        else
            *found = std::move(composed);
    }
    painter.drawImage(QPointF(0, 0), found->picture);
}
