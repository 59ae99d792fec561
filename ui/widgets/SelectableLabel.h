#pragma once

#include <QLabel>

// A label whose text the user can select with the mouse (or, once clicked, with
// the keyboard) and copy. It takes the focus only by a click, so it adds no stop
// to the window's Tab order. Its accessible name follows its text, so each new
// text reaches screen readers as a change of name.
class SelectableLabel : public QLabel {
    Q_OBJECT
public:
    explicit SelectableLabel(QWidget* parent = nullptr);

    void setShownText(const QString& text);
};
