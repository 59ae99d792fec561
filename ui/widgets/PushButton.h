#pragma once

#include <QPushButton>
#include <QSet>

// A push button that Enter or Return presses while it has the focus, in a main
// window as in a dialog, and that is never a dialog's default button: Enter on any
// other control presses nothing. Space works as on every push button.
//
// One press of a key is one click: a held key's repeats press nothing more. A press
// counts as a repeat only when this button saw the press that began it; the system
// may flag the first press this button sees as a repeat (its release went to a
// window that closed on the press before it), and that press clicks.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The keys this button saw go down and not yet up.
    QSet<int> m_keysDown;
};
