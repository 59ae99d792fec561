#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

// Enables and disables controls at once and hands the window that paints them in
// frames of its own the controls whose enabled state changed since its last
// frame, so that the frame paints them with the rest. A control disabled and
// enabled again between two frames never shows the disabled look: Qt paints
// nothing before the next frame, and that frame paints the state the control has
// by then. What disabling changes for good shows in that frame too: a control
// the focus left, or a pressed button let go, is painted without its focus frame
// or its pressed face.
//
// Such a control is painted once in that frame, with the look it had all along.
// Qt offers no documented way to take back the repaint that a change of the
// enabled state asks for: the one documented hold, setUpdatesEnabled(false), asks
// for a repaint of the control and of every child when updates are turned on
// again, which is all the change itself asks for. Holding the repaints would
// spare nothing, so Qt is left to ask for them.
//
// Everything happens at once: isEnabled() reads the new state, the focus moves
// on, screen readers are told of every change, and Qt asks for the repaint.
// settle() runs by itself when the event loop next gets its turn, so that the
// controls it would hand on never pile up for a frame that does not come.
class EnabledLooks : public QObject {
    Q_OBJECT
public:
    explicit EnabledLooks(QObject* parent = nullptr);

    void setEnabled(QWidget* control, bool enabled);

    // The controls whose enabled state changed since the last call, each asked by
    // Qt to repaint with its children in the next frame.
    std::vector<QWidget*> settle();

private:
    std::vector<QPointer<QWidget>> m_changed;
};
