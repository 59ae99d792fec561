/*
 * Gives readers a text that may differ from what the box shows, and translates between the two.
 * Each query builds the spoken text afresh together with the start of each line, then converts
 * offsets to document positions or back with that same snapshot. Selection and caret requests go
 * through the conversion into the box's own text cursor, so reader and box share one caret.
 */
#include "ui/accessible/SpokenLinesEditAccessible.h"

#include "ui/widgets/SpokenLinesEdit.h"

#include <QTextBlock>
#include <algorithm>
#include <QTextCursor>
#include <QTextDocument>

SpokenLinesEditAccessible::SpokenLinesEditAccessible(SpokenLinesEdit* edit)
    : WholeTextAccessible(edit, QAccessible::EditableText)
{
}

SpokenLinesEdit* SpokenLinesEditAccessible::edit() const { return static_cast<SpokenLinesEdit*>(widget()); }

QAccessible::State SpokenLinesEditAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.editable = !edit()->isReadOnly();
    s.readOnly = edit()->isReadOnly();
    s.selectableText = true;
    return s;
}

SpokenLinesEditAccessible::Spoken SpokenLinesEditAccessible::spoken() const
{
    Spoken s;
    const int lines = edit()->document()->blockCount();
    for (int line = 0; line < lines; ++line) {
        if (line > 0)
            s.text.append(u'\n');
        // The start is noted after the line break is added: lines "ab" and "cde" give "ab\ncde"
        // with starts 0 and 3.
        s.lineStarts.append(static_cast<int>(s.text.size()));
        s.text.append(edit()->spokenLine(line));
    }
    return s;
}

namespace {

// Column `column` of a line `from` characters long, on a line `to` characters long.
int scaledColumn(int column, int from, int to)
{
    // Equal lengths map one to one, and an empty source line must be caught here because the
    // scaling divides by its length.
    if (from == to || from <= 0)
        return qBound(0, column, to);
    // Column 3 of a line of 6 lands on 3 * 10 / 6 = 5 in a line of 10. The product is taken in 64
    // bits so that long lines cannot overflow it.
    return qBound(0, static_cast<int>(static_cast<qint64>(column) * to / from), to);
}

int lineLength(const QList<int>& starts, int line, int total)
{
    const int end = line + 1 < starts.size() ? starts.at(line + 1) - 1 : total;
    return end - starts.at(line);
}

}  // namespace

int SpokenLinesEditAccessible::offsetOf(const Spoken& s, int position) const
{
    const QTextBlock block = edit()->document()->findBlock(qMax(0, position));
    // A position beyond the document has no block and maps to the end of the spoken text.
    if (!block.isValid())
        return static_cast<int>(s.text.size());
    const int line = block.blockNumber();
    const int column = position - block.position();
    const int shownLength = static_cast<int>(block.text().size());
    const int spokenLength = lineLength(s.lineStarts, line, static_cast<int>(s.text.size()));
    return s.lineStarts.at(line) + scaledColumn(column, shownLength, spokenLength);
}

int SpokenLinesEditAccessible::positionOf(const Spoken& s, int offset) const
{
    const int total = static_cast<int>(s.text.size());
    const int at = qBound(0, offset, total);
    int line = static_cast<int>(std::upper_bound(s.lineStarts.begin(), s.lineStarts.end(), at) - s.lineStarts.begin()) - 1;
    line = qMax(0, line);
    const QTextBlock block = edit()->document()->findBlockByNumber(line);
    if (!block.isValid())
        return qMax(0, edit()->document()->characterCount() - 1);
    const int spokenLength = lineLength(s.lineStarts, line, total);
    const int column = qMin(at - s.lineStarts.at(line), spokenLength);
    // The reading of a row stands for the whole row: a place in it is the row's
    // start, where the box's cursor shows the row.
    if (edit()->isSpokenAsGiven(line))
        return block.position();
    return block.position() + scaledColumn(column, spokenLength, static_cast<int>(block.text().size()));
}

QString SpokenLinesEditAccessible::wholeText() const { return spoken().text; }

std::optional<WholeTextAccessible::Span> SpokenLinesEditAccessible::selectedSpan() const
{
    const QTextCursor cursor = edit()->textCursor();
    if (!cursor.hasSelection())
        return std::nullopt;
    const Spoken s = spoken();
    // Both ends use one snapshot, and the cursor reports them in ascending order even when the
    // selection was made backwards.
    return Span{offsetOf(s, cursor.selectionStart()), offsetOf(s, cursor.selectionEnd())};
}

void SpokenLinesEditAccessible::select(int startOffset, int endOffset)
{
    const Spoken s = spoken();
    QTextCursor cursor = edit()->textCursor();
    // The first move sets anchor and cursor together; the second keeps the anchor and so spans the
    // selection. The box changes only when the cursor is handed back, as textCursor() returns a
    // copy.
    cursor.setPosition(positionOf(s, startOffset));
    cursor.setPosition(positionOf(s, endOffset), QTextCursor::KeepAnchor);
    edit()->setTextCursor(cursor);
}

void SpokenLinesEditAccessible::deselect()
{
    QTextCursor cursor = edit()->textCursor();
    cursor.clearSelection();
    edit()->setTextCursor(cursor);
}

int SpokenLinesEditAccessible::cursorPosition() const { return offsetOf(spoken(), edit()->textCursor().position()); }

void SpokenLinesEditAccessible::setCursorPosition(int position)
{
    QTextCursor cursor = edit()->textCursor();
    cursor.setPosition(positionOf(spoken(), position));
    edit()->setTextCursor(cursor);
}

QRect SpokenLinesEditAccessible::characterRect(int offset) const
{
    const Spoken s = spoken();
    if (offset < 0 || offset >= s.text.size())
        return QRect();
    // A separate cursor measures the place, so asking for a rectangle does not move the user's
    // caret. The result is the caret's rectangle there, not the glyph's width.
    QTextCursor cursor(edit()->document());
    cursor.setPosition(positionOf(s, offset));
    const QRect local = edit()->cursorRect(cursor);
    return QRect(edit()->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int SpokenLinesEditAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = edit()->viewport()->mapFromGlobal(point);
    if (!edit()->viewport()->rect().contains(local))
        return -1;
    return offsetOf(spoken(), edit()->cursorForPosition(local).position());
}

void SpokenLinesEditAccessible::scrollToSubstring(int startIndex, int)
{
    // The box can only scroll to its own cursor, so the caret must move first; this also drops any
    // selection.
    setCursorPosition(startIndex);
    edit()->ensureCursorVisible();
}
