#include "ui/DiscLabel.h"

#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

DiscLabel::DiscLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

void DiscLabel::paintEvent(QPaintEvent* event)
{
    // Frames, margins, indents, pictures and selectable text are not what this
    // label is for; with any of them it paints as a plain label does.
    static constexpr Qt::TextInteractionFlags kSelectable =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    if (textFormat() != Qt::PlainText || frameWidth() != 0 || margin() != 0 || indent() > 0 || !pixmap().isNull()
        || (textInteractionFlags() & kSelectable)) {
        QLabel::paintEvent(event);
        return;
    }
    const Drawn wanted{text(), alignment(), devicePixelRatioF()};
    if (m_picture.isNull() || !(m_drawn == wanted)) {
        m_drawn = wanted;
        drawPicture();
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_picture);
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
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

void DiscLabel::resizeEvent(QResizeEvent* event)
{
    m_picture = QImage();
    QLabel::resizeEvent(event);
}
