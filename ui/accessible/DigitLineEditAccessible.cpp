/*
 * Lets assistive tools read, select and edit a digit field through Qt's text and editable-text
 * interfaces. Each call works on the field itself and no copy of the text is kept, so answers
 * follow what is shown. Edits check for read-only first, then place the selection or cursor, and
 * put new text in through insertFiltered(), so it meets the field's own filter.
 */
#include "ui/accessible/DigitLineEditAccessible.h"

#include "ui/accessible/TextLanguage.h"
#include "ui/widgets/DigitLineEdit.h"

#include <QFontMetrics>
#include <QStyle>

DigitLineEditAccessible::DigitLineEditAccessible(DigitLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

DigitLineEdit* DigitLineEditAccessible::field() const { return static_cast<DigitLineEdit*>(widget()); }

// The length itself is allowed, as the position after the last character: in a text of three, 7
// becomes 3 and -2 becomes 0.
int DigitLineEditAccessible::clamped(int offset) const { return qBound(0, offset, characterCount()); }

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
    // Read-only stops the user of a QLineEdit but not calls from code, so the refusal has to be
    // made here.
    if (field()->isReadOnly())
        return;
    // With everything selected, the insertion replaces the old text instead of adding to it.
    field()->selectAll();
    field()->insertFiltered(text);
}

void* DigitLineEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // A void pointer carries no type, so `this` is first cast to the very interface asked for;
    // with several bases its address can differ from that of the object.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void DigitLineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    // A line edit has at most one selection, at index 0; anything else reports the empty range 0,
    // 0.
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = *startOffset + static_cast<int>(field()->selectedText().size());
}

int DigitLineEditAccessible::selectionCount() const { return field()->hasSelectedText() ? 1 : 0; }

// There is room for one selection only, so adding one replaces the present one.
void DigitLineEditAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void DigitLineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void DigitLineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The offsets may come in either order, while the field wants a start and a length: 5 and 2
    // select three characters from 2.
    const int start = clamped(qMin(startOffset, endOffset));
    const int end = clamped(qMax(startOffset, endOffset));
    field()->setSelection(start, end - start);
}

int DigitLineEditAccessible::cursorPosition() const { return field()->cursorPosition(); }

void DigitLineEditAccessible::setCursorPosition(int position) { field()->setCursorPosition(clamped(position)); }

QString DigitLineEditAccessible::text(int startOffset, int endOffset) const
{
    const QString shown = field()->text();
    const int start = clamped(startOffset);
    // A negative end means the end of the text. Otherwise the end is held at or after the start,
    // so 3 and 1 give an empty string.
    const int end = endOffset < 0 ? characterCount() : qBound(start, endOffset, characterCount());
    return shown.mid(start, end - start);
}

int DigitLineEditAccessible::characterCount() const { return static_cast<int>(field()->text().size()); }

QRect DigitLineEditAccessible::characterRect(int offset) const
{
    // Unlike a cursor position, the offset after the last character is refused, as no character
    // stands there.
    if (offset < 0 || offset >= characterCount())
        return QRect();
    // Where the field's alignment puts its text while the text fits; a longer text
    // scrolls, and its characters are then only roughly placed.
    const QFontMetrics metrics(field()->font());
    const QString shown = field()->text();
    const QRect box = field()->contentsRect().marginsRemoved(field()->textMargins());
    const QRect line = QStyle::alignedRect(field()->layoutDirection(), field()->alignment(),
                                           QSize(metrics.horizontalAdvance(shown), metrics.height()), box);
    // The edges come from the widths of the text before and through the character: 20 and 30 px
    // place it 20 px into the line, 10 px wide.
    const int left = line.left() + metrics.horizontalAdvance(shown.left(offset));
    const int right = line.left() + metrics.horizontalAdvance(shown.left(offset + 1));
    return QRect(field()->mapToGlobal(QPoint(left, line.top())), QSize(right - left, metrics.height()));
}

int DigitLineEditAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = field()->mapFromGlobal(point);
    // The field would answer with a nearby position for a point outside it too, so that case is
    // decided here.
    if (!field()->rect().contains(local))
        return -1;
    return field()->cursorPositionAt(local);
}

void DigitLineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The field keeps its cursor in view, so moving the cursor is what scrolls. The start comes
    // last and is where the cursor stays; any selection is lost.
    field()->setCursorPosition(clamped(endIndex));
    field()->setCursorPosition(clamped(startIndex));
}

QString DigitLineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One run over the whole text; an offset past it has none.
    const int count = characterCount();
    // An offset equal to the count passes, so the cursor after the last character, or in an empty
    // field, still gets the attributes.
    if (offset < 0 || offset > count) {
        *startOffset = -1;
        *endOffset = -1;
        return QString();
    }
    *startOffset = 0;
    *endOffset = count;
    return textLanguageAttributes();
}

void DigitLineEditAccessible::deleteText(int startOffset, int endOffset)
{
    if (field()->isReadOnly())
        return;
    setSelection(0, startOffset, endOffset);
    // Without a selection del() would remove the character after the cursor, so an empty range
    // such as 2, 2 must not reach it.
    if (field()->hasSelectedText())
        field()->del();
}

void DigitLineEditAccessible::insertText(int offset, const QString& text)
{
    if (field()->isReadOnly())
        return;
    // Moving the cursor also drops the selection, which the insertion would otherwise replace.
    field()->setCursorPosition(clamped(offset));
    field()->insertFiltered(text);
}

void DigitLineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (field()->isReadOnly())
        return;
    // An empty range only places the cursor, so replacing 2, 2 inserts at 2.
    setSelection(0, startOffset, endOffset);
    field()->insertFiltered(text);
}
