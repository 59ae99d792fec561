/*
 * Lets a reader read, select and locate the characters of a label. The reader's text is exactly
 * the label's text, so offsets pass between the two without conversion. Character positions are
 * computed from font metrics and the label's alignment, and both the character rectangles and the
 * hit test build on that one calculation.
 */
#include "ui/accessible/SelectableLabelAccessible.h"

#include "ui/widgets/SelectableLabel.h"

#include <QFontMetrics>
#include <QStyle>

SelectableLabelAccessible::SelectableLabelAccessible(SelectableLabel* label) : WholeTextAccessible(label, QAccessible::StaticText) {}

SelectableLabel* SelectableLabelAccessible::label() const { return static_cast<SelectableLabel*>(widget()); }

QString SelectableLabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        // A name set explicitly on the widget wins; otherwise the shown text serves as the name.
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? label()->text() : name;
    }
    return QAccessibleWidget::text(t);
}

QString SelectableLabelAccessible::wholeText() const { return label()->text(); }

std::optional<WholeTextAccessible::Span> SelectableLabelAccessible::selectedSpan() const { return shownSelection(label()); }

void SelectableLabelAccessible::select(int startOffset, int endOffset) { selectShown(label(), startOffset, endOffset); }

void SelectableLabelAccessible::deselect() { label()->setSelection(0, 0); }

int SelectableLabelAccessible::cursorPosition() const
{
    int start = 0;
    int end = 0;
    // The end of the selection stands in for a caret. With nothing selected, both offsets come
    // back as 0.
    selection(0, &start, &end);
    return end;
}

void SelectableLabelAccessible::setCursorPosition(int) {}

int SelectableLabelAccessible::characterLeft(int offset) const
{
    const QFontMetrics metrics(label()->font());
    const QString shown = label()->text();
    const QRect box = label()->contentsRect();
    const QRect line = QStyle::alignedRect(label()->layoutDirection(), label()->alignment(),
                                           QSize(metrics.horizontalAdvance(shown), metrics.height()), box);
    // The text is placed as one line, then the width before the offset is added. Text 40 wide
    // centred in a box 100 wide starts at 30; if its first two characters measure 15, offset 2
    // lies at 45.
    return line.left() + metrics.horizontalAdvance(shown.left(offset));
}

QRect SelectableLabelAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return QRect();
    const QFontMetrics metrics(label()->font());
    const QRect box = label()->contentsRect();
    // Only the vertical placement is used from this rectangle, so a width of 1 is enough.
    const QRect line = QStyle::alignedRect(label()->layoutDirection(), label()->alignment(),
                                           QSize(1, metrics.height()), box);
    const int left = characterLeft(offset);
    const QRect local(left, line.top(), characterLeft(offset + 1) - left, metrics.height());
    return QRect(label()->mapToGlobal(local.topLeft()), local.size());
}

int SelectableLabelAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = label()->mapFromGlobal(point);
    if (!label()->rect().contains(local))
        return -1;
    const int count = characterCount();
    for (int offset = 0; offset < count; ++offset) {
        // Each character owns its left edge but not its right one, so a point on a boundary
        // belongs to the following character. A point left of the text fails at offset 0 and gives
        // -1.
        if (local.x() < characterLeft(offset + 1))
            return local.x() >= characterLeft(offset) ? offset : -1;
    }
    return -1;
}

void SelectableLabelAccessible::scrollToSubstring(int, int) {}
