#include "ui/DiscBoard.h"

#include "ui/DiscShape.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

DiscBoard::DiscBoard(QWidget* parent) : QWidget(parent)
{
    // Opaque where it covers: Qt then leaves the discs and numbers beneath it out
    // of every paint, and paints nothing under the board when only discs change.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

DiscBoard::~DiscBoard()
{
    for (const QPointer<DiscShape>& disc : m_discs)
        if (disc)
            disc->setDrawnBy(nullptr);
}

void DiscBoard::setDiscs(const std::vector<DiscShape*>& discs)
{
    for (const QPointer<DiscShape>& disc : m_discs)
        if (disc)
            disc->setDrawnBy(nullptr);
    m_discs.assign(discs.begin(), discs.end());
    for (DiscShape* disc : discs)
        disc->setDrawnBy(this);
    cover();
}

void DiscBoard::discMoved() { cover(); }

void DiscBoard::cover()
{
    QRect bounds;
    for (const QPointer<DiscShape>& disc : m_discs)
        if (disc && !disc->isHidden())
            bounds |= disc->geometry();
    setGeometry(bounds);
    QRegion covered;
    for (const QPointer<DiscShape>& disc : m_discs)
        if (disc && !disc->isHidden())
            covered += disc->geometry().translated(-bounds.topLeft());
    if (covered.isEmpty())
        hide();
    else {
        setMask(covered);
        show();
    }
    update();
}

void DiscBoard::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRegion& region = event->region();
    for (const QPointer<DiscShape>& disc : m_discs) {
        if (!disc || disc->isHidden())
            continue;
        const QRect area = disc->geometry().translated(-pos());
        if (!region.intersects(area))
            continue;
        // A clip of one rectangle lets the picture be copied as it is; under the
        // paint's clip of several discs Qt would blend it line by line.
        painter.setClipRect(area);
        disc->drawAt(painter, area.topLeft());
    }
}
