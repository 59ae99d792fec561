#pragma once

#include <QPushButton>

// A push button that Enter or Return presses while it has the focus, in a main
// window as in a dialog, and that is never a dialog's default button: Enter on any
// other control presses nothing. Space works as on every push button.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
