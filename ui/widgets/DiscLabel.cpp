#include "ui/widgets/DiscLabel.h"

#include <QEvent>
#include <QFont>
#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOption>

DiscLabel::DiscLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

bool DiscLabel::drawsAsPicture() const
{
    // Frames, margins, indents, pictures and selectable text are not what this
    // label is for; with any of them it paints as a plain label does.
    static constexpr Qt::TextInteractionFlags kSelectable =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    return textFormat() == Qt::PlainText && frameWidth() == 0 && margin() == 0 && indent() <= 0 && pixmap().isNull()
        && !(textInteractionFlags() & kSelectable);
}

void DiscLabel::paintEvent(QPaintEvent* event)
{
    if (!drawsAsPicture()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), picture(devicePixelRatioF()));
}

QImage DiscLabel::picture(qreal pixelRatio)
{
    if (!drawsAsPicture())
        return QImage();
    const Drawn wanted{text(), alignment(), pixelRatio};
    if (m_picture.isNull() || !(m_drawn == wanted)) {
        m_drawn = wanted;
        drawPicture();
    }
    return m_picture;
}

void DiscLabel::setDrawnBy(QWidget* painter)
{
    drawnByUpdate();
    m_drawnBy = painter;
    // Updates off: the label is left out of every paint, and the widget that
    // draws it paints in its place.
    setUpdatesEnabled(painter == nullptr);
    drawnByUpdate();
}

void DiscLabel::drawnByUpdate(const QRect& oldGeometry)
{
    if (!m_drawnBy || m_drawnBy->parentWidget() != parentWidget())
        return;
    QRect area = geometry();
    if (oldGeometry.isValid())
        area |= oldGeometry;
    m_drawnBy->update(area.translated(-m_drawnBy->pos()));
}

void DiscLabel::drawPicture()
{
    const qreal ratio = m_drawn.pixelRatio;
    m_picture = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(ratio);
    m_picture.fill(Qt::transparent);
    if (m_picture.isNull())
        return;
    QPainter painter(&m_picture);
    // The font as it is on the widget's screen, not at the picture's resolution.
    painter.setFont(QFont(font(), this));
    QStyleOption option;
    option.initFrom(this);
    // As a plain label draws its text.
    const Qt::LayoutDirection direction = m_drawn.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = QStyle::visualAlignment(direction, m_drawn.alignment)
        | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    style()->drawItemText(&painter, contentsRect(), flags, option.palette, isEnabled(), m_drawn.text, foregroundRole());
}

void DiscLabel::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
        m_picture = QImage();
        drawnByUpdate();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

void DiscLabel::resizeEvent(QResizeEvent* event)
{
    m_picture = QImage();
    drawnByUpdate(QRect(pos(), event->oldSize()));
    QLabel::resizeEvent(event);
}

void DiscLabel::moveEvent(QMoveEvent* event)
{
    drawnByUpdate(QRect(event->oldPos(), size()));
    QLabel::moveEvent(event);
}

void DiscLabel::showEvent(QShowEvent* event)
{
    drawnByUpdate();
    QLabel::showEvent(event);
}

void DiscLabel::hideEvent(QHideEvent* event)
{
    drawnByUpdate();
    QLabel::hideEvent(event);
}
