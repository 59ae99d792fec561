#pragma once

#include "ui/accessible/WholeTextAccessible.h"

class SelectableLabel;

// A label that shows a result: static text named by what it shows, whose text a
// reader can also read, and select, through the text interface. The caption that a
// sibling label gives it (its buddy) is its labelled-by relation.
class SelectableLabelAccessible : public WholeTextAccessible {
public:
    explicit SelectableLabelAccessible(SelectableLabel* label);

    QString text(QAccessible::Text t) const override;
    using WholeTextAccessible::text;

    // QAccessibleTextInterface
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

protected:
    QString wholeText() const override;
    std::optional<Span> selectedSpan() const override;
    void select(int startOffset, int endOffset) override;
    void deselect() override;

private:
    SelectableLabel* label() const;
    // Left edge, in widget coordinates, of the character at `offset` (the end for
    // `offset` == characterCount()).
    int characterLeft(int offset) const;
};
