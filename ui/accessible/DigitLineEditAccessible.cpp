/*
 * Lets assistive tools read and edit a digit field through Qt's text interfaces. Reads come
 * straight from the widget, so no copy of the text can go stale. Each write first checks for
 * read-only, then selects a range or places the cursor, and hands new text to insertFiltered(),
 * which drops the characters the field does not admit. The base class supplies the shared text
 * handling and calls back here for the text, the selection and the cursor.
 */
#include "ui/accessible/DigitLineEditAccessible.h"

#include "ui/widgets/DigitLineEdit.h"

#include <QFontMetrics>
#include <QStyle>

DigitLineEditAccessible::DigitLineEditAccessible(DigitLineEdit* field) : WholeTextAccessible(field, QAccessible::EditableText) {}

DigitLineEdit* DigitLineEditAccessible::field() const { return static_cast<DigitLineEdit*>(widget()); }

QAccessible::State DigitLineEditAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    if (field()->isReadOnly())
        s.readOnly = true;
    else
        s.editable = true;
    s.selectableText = true;
    return s;
}

QString DigitLineEditAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return field()->text();
    return QAccessibleWidget::text(t);
}

void DigitLineEditAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    if (field()->isReadOnly())
        return;
    // Selecting everything makes the insertion replace the old value: writing "1a2" over "50"
    // leaves "12".
    field()->selectAll();
    field()->insertFiltered(text);
}

void* DigitLineEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast matters because the result is a void pointer: with two base classes, the
    // editable-text part lies at its own address, and the caller converts the pointer back to
    // exactly that type.
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return WholeTextAccessible::interface_cast(t);
}

QString DigitLineEditAccessible::wholeText() const { return field()->text(); }

std::optional<WholeTextAccessible::Span> DigitLineEditAccessible::selectedSpan() const { return shownSelection(field()); }

void DigitLineEditAccessible::select(int startOffset, int endOffset) { selectShown(field(), startOffset, endOffset); }

void DigitLineEditAccessible::deselect() { field()->deselect(); }

int DigitLineEditAccessible::cursorPosition() const { return field()->cursorPosition(); }

void DigitLineEditAccessible::setCursorPosition(int position) { field()->setCursorPosition(clamped(position)); }

QRect DigitLineEditAccessible::characterRect(int offset) const
{
    // The offset just past the last character has no rectangle either, so an empty field gives an
    // empty one for every offset.
    if (offset < 0 || offset >= characterCount())
        return QRect();
    // Where the field's alignment puts its text while the text fits; a longer text
    // scrolls, and its characters are then only roughly placed.
    const QFontMetrics metrics(field()->font());
    const QString shown = field()->text();
    const QRect box = field()->contentsRect().marginsRemoved(field()->textMargins());
    const QRect line = QStyle::alignedRect(field()->layoutDirection(), field()->alignment(),
                                           QSize(metrics.horizontalAdvance(shown), metrics.height()), box);
    // Both edges are measured as widths of the text before them, so spacing between neighbours
    // counts. For offset 1 of "102", the left edge is the width of "1" and the right edge that of
    // "10".
    const int left = line.left() + metrics.horizontalAdvance(shown.left(offset));
    const int right = line.left() + metrics.horizontalAdvance(shown.left(offset + 1));
    return QRect(field()->mapToGlobal(QPoint(left, line.top())), QSize(right - left, metrics.height()));
}

int DigitLineEditAccessible::offsetAtPoint(const QPoint& point) const
{
    // Points arrive in screen coordinates, while the field's rectangle and cursor lookup use its
    // own.
    const QPoint local = field()->mapFromGlobal(point);
    if (!field()->rect().contains(local))
        return -1;
    return field()->cursorPositionAt(local);
}

void DigitLineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The start is set last so that it is what stays in view when the range is wider than the
    // field. The cursor remains there, and any selection is dropped.
    field()->setCursorPosition(clamped(endIndex));
    field()->setCursorPosition(clamped(startIndex));
}

void DigitLineEditAccessible::deleteText(int startOffset, int endOffset)
{
    if (field()->isReadOnly())
        return;
    setSelection(0, startOffset, endOffset);
    // With nothing selected, del() would remove the character after the cursor, so an empty
    // selection must not reach it.
    if (field()->hasSelectedText())
        field()->del();
}

void DigitLineEditAccessible::insertText(int offset, const QString& text)
{
    if (field()->isReadOnly())
        return;
    // Placing the cursor also clears the selection, which the insertion would otherwise overwrite.
    field()->setCursorPosition(clamped(offset));
    field()->insertFiltered(text);
}

void DigitLineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (field()->isReadOnly())
        return;
    // The insertion overwrites the selected range: replacing 1 to 2 of "102" with "5x" gives
    // "152".
    setSelection(0, startOffset, endOffset);
    field()->insertFiltered(text);
}
