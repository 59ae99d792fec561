#include "ui/design/LabelFit.h"

#include <QFont>
#include <QLabel>
#include <QWidget>

namespace {

// Letter spacing in per cent of the normal advance: closer than this shows.
constexpr int kClosestSpacingPercent = 92;
constexpr double kStepPt = 0.25;
constexpr double kSmallestPt = 7.0;

// The left edge of the nearest sibling to the right of `label` that shares a line
// with it, or the parent's width.
int roomEnd(const QLabel& label)
{
    const QWidget* parent = label.parentWidget();
    if (parent == nullptr)
        return label.geometry().right() + 1;
    const QRect own = label.geometry();
    int end = parent->width();
    for (const QObject* child : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling == nullptr || sibling == &label || sibling->isWindow() || sibling->isHidden())
            continue;
        const QRect other = sibling->geometry();
        const bool sameLine = other.top() < own.bottom() + 1 && own.top() < other.bottom() + 1;
        if (sameLine && other.left() > own.left())
            end = qMin(end, other.left());
    }
    return end;
}

bool fits(const QLabel& label, int end)
{
    return label.geometry().right() < end;
}

void apply(QLabel& label, const QFont& font)
{
    label.setFont(font);
    label.adjustSize();
}

}  // namespace

void fitLabelToRoom(QLabel& label)
{
    label.adjustSize();
    const int end = roomEnd(label);
    QFont font = label.font();
    for (int percent = 99; !fits(label, end) && percent >= kClosestSpacingPercent; --percent) {
        font.setLetterSpacing(QFont::PercentageSpacing, percent);
        apply(label, font);
    }
    while (!fits(label, end) && font.pointSizeF() - kStepPt >= kSmallestPt) {
        font.setPointSizeF(font.pointSizeF() - kStepPt);
        apply(label, font);
    }
}
