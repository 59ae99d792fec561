/*
 * Serves a label's text, selection and character positions through the text interface. Offsets
 * index the label's string, and a range runs from its start up to, but not including, its end. The
 * selection lives in the label, and the cursor position is derived from it. characterRect() and
 * offsetAtPoint() both measure with characterLeft(), so they agree with each other; all of them
 * treat the text as a single line in the label's font.
 */
#include "ui/accessible/SelectableLabelAccessible.h"

#include "ui/accessible/TextLanguage.h"
#include "ui/widgets/SelectableLabel.h"

#include <QFontMetrics>
#include <QStyle>

SelectableLabelAccessible::SelectableLabelAccessible(SelectableLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

SelectableLabel* SelectableLabelAccessible::label() const { return static_cast<SelectableLabel*>(widget()); }

// An accessible name set on the widget takes precedence over the shown text.
QString SelectableLabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? label()->text() : name;
    }
    return QAccessibleWidget::text(t);
}

void* SelectableLabelAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast adjusts the pointer to the text interface part of this object, as the caller
    // receives an untyped void*.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void SelectableLabelAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    // A label has one selection at most, so any other index leaves the empty range 0 to 0.
    if (selectionIndex != 0 || !label()->hasSelectedText())
        return;
    *startOffset = label()->selectionStart();
    *endOffset = *startOffset + static_cast<int>(label()->selectedText().size());
}

int SelectableLabelAccessible::selectionCount() const { return label()->hasSelectedText() ? 1 : 0; }

void SelectableLabelAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void SelectableLabelAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        label()->setSelection(0, 0);
}

void SelectableLabelAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int count = characterCount();
    // Ends may come reversed or out of range. With 10 characters, 8 and 3 select 5 characters from
    // 3, and -2 and 50 select them all.
    const int start = qBound(0, qMin(startOffset, endOffset), count);
    const int end = qBound(0, qMax(startOffset, endOffset), count);
    label()->setSelection(start, end - start);
}

// The end of the selection, or 0 when nothing is selected.
int SelectableLabelAccessible::cursorPosition() const
{
    int start = 0;
    int end = 0;
    selection(0, &start, &end);
    return end;
}

// Does nothing: the position follows the selection and is not stored.
void SelectableLabelAccessible::setCursorPosition(int) {}

QString SelectableLabelAccessible::text(int startOffset, int endOffset) const
{
    const QString shown = label()->text();
    const int start = qBound(0, startOffset, static_cast<int>(shown.size()));
    // A negative end means the end of the text: for "12345", 2 and -1 give "345". An end before
    // the start is raised to it, which gives an empty string.
    const int end = endOffset < 0 ? static_cast<int>(shown.size()) : qBound(start, endOffset, static_cast<int>(shown.size()));
    return shown.mid(start, end - start);
}

int SelectableLabelAccessible::characterCount() const { return static_cast<int>(label()->text().size()); }

int SelectableLabelAccessible::characterLeft(int offset) const
{
    const QFontMetrics metrics(label()->font());
    const QString shown = label()->text();
    const QRect box = label()->contentsRect();
    // The full text width is aligned first, since centring or right alignment moves every
    // character. Text 40 px wide, centred in a box 100 px wide that starts at 0, begins at 30; a
    // character after a 10 px prefix then begins at 40.
    const QRect line = QStyle::alignedRect(label()->layoutDirection(), label()->alignment(),
                                           QSize(metrics.horizontalAdvance(shown), metrics.height()), box);
    return line.left() + metrics.horizontalAdvance(shown.left(offset));
}

QRect SelectableLabelAccessible::characterRect(int offset) const
{
    // Refusing offset == count keeps offset + 1, used for the right edge below, within the text.
    if (offset < 0 || offset >= characterCount())
        return QRect();
    const QFontMetrics metrics(label()->font());
    const QRect box = label()->contentsRect();
    // Only the top of this rectangle is used, so its width of 1 is arbitrary.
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
        // The first character whose right edge lies beyond the point is the candidate; the check
        // of its left edge rejects points in the margin before the text.
        if (local.x() < characterLeft(offset + 1))
            return local.x() >= characterLeft(offset) ? offset : -1;
    }
    return -1;
}

void SelectableLabelAccessible::scrollToSubstring(int, int) {}

QString SelectableLabelAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One run over the whole text, so that readers speak all of it, in the
    // program's language.
    const int count = characterCount();
    // An offset equal to the count, the position after the last character, still belongs to the
    // run.
    if (offset < 0 || offset > count) {
        *startOffset = -1;
        *endOffset = -1;
        return QString();
    }
    *startOffset = 0;
    *endOffset = count;
    return textLanguageAttributes();
}
