#pragma once

#include <QAccessibleWidget>

#include <optional>

// The text interface of a widget whose reader's text is one string, the whole of it:
// at most one selection, and one attribute run over all of it that gives the
// program's language. Readers cut the text they speak at the attribute runs, so a
// run that did not cover the whole text would cut what they read.
//
// A subclass says what the reader's text is and how its one selection maps onto the
// widget; offsets it is handed are the reader's, not yet bounded by the text.
class WholeTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    WholeTextAccessible(QWidget* widget, QAccessible::Role role);

    using QAccessibleWidget::text;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const final;
    int selectionCount() const final;
    void addSelection(int startOffset, int endOffset) final;
    void removeSelection(int selectionIndex) final;
    void setSelection(int selectionIndex, int startOffset, int endOffset) final;
    QString text(int startOffset, int endOffset) const final;
    int characterCount() const final;
    QString attributes(int offset, int* startOffset, int* endOffset) const final;

protected:
    // Offsets into the reader's text, `start` <= `end`.
    struct Span {
        int start = 0;
        int end = 0;
    };

    // The text a reader gets.
    virtual QString wholeText() const = 0;
    // The selection in the reader's text, none when nothing is selected.
    virtual std::optional<Span> selectedSpan() const = 0;
    // Select from `startOffset` to `endOffset`, in either order and unbounded.
    virtual void select(int startOffset, int endOffset) = 0;
    virtual void deselect() = 0;

    // `offset` bounded by the text.
    int clamped(int offset) const;

    // The selection of a widget that shows the reader's text as it is and selects
    // as QLineEdit and QLabel do, and a selection made in it.
    template <class Shown>
    static std::optional<Span> shownSelection(const Shown* shown)
    {
        if (!shown->hasSelectedText())
            return std::nullopt;
        const int start = shown->selectionStart();
        return Span{start, start + static_cast<int>(shown->selectedText().size())};
    }
    template <class Shown>
    void selectShown(Shown* shown, int startOffset, int endOffset) const
    {
        const int start = clamped(qMin(startOffset, endOffset));
        const int end = clamped(qMax(startOffset, endOffset));
        shown->setSelection(start, end - start);
    }
};
