#pragma once

#include <QLineEdit>

class QMimeData;

// A one-line field that takes in only ASCII digits and the full stop, by every way
// text can arrive: typing (KeyRule decides per character), the paste shortcut, the
// context menu, the X11 middle-button selection, drag and drop and input methods.
// Other characters are dropped one by one; what is left goes in, unless it would take
// the text past the input limit: then all of it is refused (never cut) and
// inputRefused(TooLong) is emitted. A typed character (a key, a compose sequence or an
// input method's commit) that the rule drops emits inputRefused() too, saying whether
// it was the full-width form of a digit or full stop; control characters and text
// that a paste or drop brings are dropped silently. Text set by code is kept as given, however long.
// Gaining the focus from another control selects the whole text, a mouse click too;
// coming back from the menu bar, a menu or another window does not.
class DigitLineEdit : public QLineEdit {
    Q_OBJECT
public:
    // Why typed or pasted input was refused.
    enum class Refusal {
        OtherCharacter,      // a character that is no ASCII digit or full stop
        FullWidthCharacter,  // a digit or full stop in its full-width form (input methods type it)
        TooLong,             // the text would pass the input limit
    };
    Q_ENUM(Refusal)

    explicit DigitLineEdit(QWidget* parent = nullptr);

    // The most characters that typing, pasting or dropping may bring the text to.
    // A longer text set by setTextUncut() stays whole, and input never lengthens it:
    // from any length past the limit, input may only shrink the text or replace a
    // selection with as many characters or fewer. (Undo may bring back what was
    // removed; it brings in nothing new.)
    void setInputLimit(int limit);
    // Sets the text as given, however long: the field holds it whole.
    void setTextUncut(const QString& text);

    // Inserts the admitted characters of `text` at the cursor, as a paste would,
    // or refuses them all when they do not fit.
    void insertFiltered(const QString& text);
    // Pastes the admitted characters of the clipboard.
    void pasteFiltered();

signals:
    // Enter was typed: the field keeps nothing of it and the focus should move on.
    void nextFieldRequested();
    // Typed, pasted or dropped text was refused: whole because it would not fit, or
    // the typed characters that the key rule drops.
    void inputRefused(DigitLineEdit::Refusal why);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The most characters input may bring the text to now: the limit, or the
    // present length of a longer text.
    qsizetype inputCeiling() const;
    // Whether replacing the selection with `count` characters stays within the ceiling.
    bool fitsInPlaceOfSelection(qsizetype count) const;
    // Emits inputRefused() for typed characters that the rule dropped from `typed`.
    void tellDropped(QStringView typed);

    int m_inputLimit = 0;  // QLineEdit's own maximum until set
    bool m_selectAllOnRelease = false;
};
