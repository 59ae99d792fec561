#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

// Enables and disables controls at once, but repaints a changed control only
// when its state still differs from the one it shows at the next settle(): a
// control disabled and enabled again in between, as a run does between two
// sets, costs no paint and shows what it showed all along. What disabling changes
// for good does show: a control the focus left, or a pressed button let go, is
// painted again without its focus frame or its pressed face.
//
// Everything but the paint happens at once: isEnabled() reads the new state, the
// focus moves on, screen readers are told of every change. settle() runs by
// itself when the event loop next gets its turn, so a change never waits for a
// frame that does not come.
class EnabledLooks : public QObject {
    Q_OBJECT
public:
    explicit EnabledLooks(QObject* parent = nullptr);

    void setEnabled(QWidget* control, bool enabled);

    // Asks each control changed since the last call, whose state now differs from
    // the one it shows, to repaint (with its children) in the next frame, and
    // returns those controls.
    std::vector<QWidget*> settle();

private:
    struct Held {
        QPointer<QWidget> control;
        bool shownEnabled = true;  // the state its last paint showed
    };
    std::vector<Held> m_held;
};
