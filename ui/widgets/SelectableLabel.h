#pragma once

#include <QLabel>

// A label whose text the user can select with the mouse (or, once clicked, with
// the keyboard) and copy. It takes the focus only by a click unless its window
// makes it a Tab stop. Its accessible name follows its text, so each new text
// reaches screen readers as a change of name.
class SelectableLabel : public QLabel {
    Q_OBJECT
public:
    explicit SelectableLabel(QWidget* parent = nullptr);

    void setShownText(const QString& text);
};
