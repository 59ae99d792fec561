#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class DiscShape;

// Draws a group of sibling discs, numbers and all, from above. It lies over them,
// shaped to their rectangles and opaque there, so that Qt paints none of them: a
// frame in which eight discs change is one paint with one painter, where it
// would be eight paints of eight controls. The discs stay the controls they are
// for their names, geometry, state and screen readers; they only stop painting.
//
// It takes no input and is no control of its own: clicks and screen readers
// find the discs beneath it.
class DiscBoard : public QWidget {
    Q_OBJECT
public:
    explicit DiscBoard(QWidget* parent = nullptr);
    ~DiscBoard() override;

    // From now on the board draws `discs`, which must be its siblings; it covers
    // the rectangles they have now and follows them when they move.
    void setDiscs(const std::vector<DiscShape*>& discs);
    // Called by a disc that moved or changed its size.
    void discMoved();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void cover();

    std::vector<QPointer<DiscShape>> m_discs;
};
