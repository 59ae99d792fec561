#pragma once

#include <QAccessibleWidget>
#include <QList>

class SpokenLinesEdit;

// The text a reader gets of a SpokenLinesEdit: its spoken lines joined by line
// breaks. Every offset is mapped to a place in the box, line by line (within a line
// in proportion), and every offset handed to the box is one it holds, so the reader's
// caret, find and selection move the box's own cursor.
class SpokenLinesEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SpokenLinesEditAccessible(SpokenLinesEdit* edit);

    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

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
