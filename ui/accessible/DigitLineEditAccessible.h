#pragma once

#include "ui/accessible/WholeTextAccessible.h"

class DigitLineEdit;

// A profile field as a screen reader meets it: editable text whose attribute run
// covers the whole text and gives its language. Qt's own line-edit interface reports
// every run empty, which cost the last character of each field read ("102" read as
// "10").
//
// Text written through the interface passes the field's key rule, as typed text.
class DigitLineEditAccessible : public WholeTextAccessible, public QAccessibleEditableTextInterface {
public:
    explicit DigitLineEditAccessible(DigitLineEdit* field);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    using WholeTextAccessible::text;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

protected:
    QString wholeText() const override;
    std::optional<Span> selectedSpan() const override;
    void select(int startOffset, int endOffset) override;
    void deselect() override;

private:
    DigitLineEdit* field() const;
};
