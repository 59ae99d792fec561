/*
 * Implements the reader's text interface on top of a few hooks that subclasses fill in. Reading,
 * counting and attributes work from the whole text, fetched anew on each call, while selection
 * requests are passed to the subclass once their index is known to be 0.
 */
#include "ui/accessible/WholeTextAccessible.h"

#include "ui/accessible/TextLanguage.h"

WholeTextAccessible::WholeTextAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

void* WholeTextAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

int WholeTextAccessible::clamped(int offset) const { return qBound(0, offset, characterCount()); }

void WholeTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    // Only index 0 can exist; for others, and when nothing is selected, both offsets stay 0.
    if (selectionIndex != 0)
        return;
    if (const std::optional<Span> span = selectedSpan()) {
        *startOffset = span->start;
        *endOffset = span->end;
    }
}

int WholeTextAccessible::selectionCount() const { return selectedSpan() ? 1 : 0; }

// With room for just one selection, adding replaces the current one.
void WholeTextAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void WholeTextAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        deselect();
}

void WholeTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        select(startOffset, endOffset);
}

QString WholeTextAccessible::text(int startOffset, int endOffset) const
{
    const QString all = wholeText();
    const int count = static_cast<int>(all.size());
    const int start = qBound(0, startOffset, count);
    // A negative end means the end of the text. An end before the start gives an empty string: 5
    // to 2 becomes 5 to 5.
    const int end = endOffset < 0 ? count : qBound(start, endOffset, count);
    return all.mid(start, end - start);
}

int WholeTextAccessible::characterCount() const { return static_cast<int>(wholeText().size()); }

QString WholeTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One run over the whole text; an offset past it has none.
    const int count = characterCount();
    // An offset equal to the length is accepted, so a caret after the last character still gets
    // the language.
    if (offset < 0 || offset > count) {
        *startOffset = -1;
        *endOffset = -1;
        return QString();
    }
    *startOffset = 0;
    *endOffset = count;
    return textLanguageAttributes();
}
