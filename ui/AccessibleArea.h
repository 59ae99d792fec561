#pragma once

#include <QWidget>

// A plain container whose accessible children leave out the widgets marked with
// leaveOut(): decorations that repeat what a sibling already tells a screen reader.
// The marked widgets stay on screen and take input as before.
class AccessibleArea : public QWidget {
    Q_OBJECT
public:
    explicit AccessibleArea(QWidget* parent = nullptr);

    // Takes `widget`, a child of an AccessibleArea, out of the accessibility tree.
    static void leaveOut(QWidget* widget);
    static bool isLeftOut(const QWidget* widget);
};
