#pragma once

#include <QAccessibleWidget>

class SelectableLabel;

// A label that shows a result: static text named by what it shows, whose text a
// reader can also read, and select, through the text interface. The caption that a
// sibling label gives it (its buddy) is its labelled-by relation.
class SelectableLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SelectableLabelAccessible(SelectableLabel* label);

    QString text(QAccessible::Text t) const override;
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
    SelectableLabel* label() const;
    // Left edge, in widget coordinates, of the character at `offset` (the end for
    // `offset` == characterCount()).
    int characterLeft(int offset) const;
};
