#pragma once

#include <QWidget>

// A plain container whose accessible children leave out the widgets marked with
// leaveOut(): decorations that repeat what a sibling already tells a screen reader.
// The marked widgets stay on screen and take input as before.
class FilteredArea : public QWidget {
    Q_OBJECT
public:
    explicit FilteredArea(QWidget* parent = nullptr);

    // Takes `widget`, a child of a FilteredArea, out of the accessibility tree.
    static void leaveOut(QWidget* widget);
    static bool isLeftOut(const QWidget* widget);
};
