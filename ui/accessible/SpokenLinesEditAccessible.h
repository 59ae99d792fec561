#pragma once

#include "ui/accessible/WholeTextAccessible.h"

#include <QList>

class SpokenLinesEdit;

// The text a reader gets of a SpokenLinesEdit: its spoken lines joined by line
// breaks. Every offset is mapped to a place in the box, line by line (within a line
// in proportion), and every offset handed to the box is one it holds, so the reader's
// caret, find and selection move the box's own cursor.
class SpokenLinesEditAccessible : public WholeTextAccessible {
public:
    explicit SpokenLinesEditAccessible(SpokenLinesEdit* edit);

    QAccessible::State state() const override;

    // QAccessibleTextInterface
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

protected:
    QString wholeText() const override;
    std::optional<Span> selectedSpan() const override;
    // In the order given: the box's anchor at `startOffset`, its cursor at `endOffset`.
    void select(int startOffset, int endOffset) override;
    void deselect() override;

private:
    struct Spoken {
        QString text;
        QList<int> lineStarts;  // offset of each line in `text`
    };
    SpokenLinesEdit* edit() const;
    Spoken spoken() const;
    // A position in the box's document to an offset of the spoken text, and back.
    int offsetOf(const Spoken& s, int position) const;
    int positionOf(const Spoken& s, int offset) const;
};
