#pragma once

#include <QLineEdit>

class QMimeData;

// A one-line field that takes in only ASCII digits and the full stop, by every way
// text can arrive: typing (KeyRule decides per character), the paste shortcut, the
// context menu, the X11 middle-button selection, drag and drop and input methods.
// Other characters are dropped one by one; what is left goes in. Text set by code
// is kept as given. Gaining the focus from another control selects the whole text, a
// mouse click too; coming back from the menu bar, a menu or another window does not.
class DigitLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DigitLineEdit(QWidget* parent = nullptr);

    // Inserts the admitted characters of `text` at the cursor, as a paste would.
    void insertFiltered(const QString& text);
    // Pastes the admitted characters of the clipboard.
    void pasteFiltered();

signals:
    // Enter was typed: the field keeps nothing of it and the focus should move on.
    void nextFieldRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_selectAllOnRelease = false;
};
