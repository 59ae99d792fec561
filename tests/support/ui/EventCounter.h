#pragma once

#include <QEvent>
#include <QObject>

// Counts the events of one type that an object receives, without taking them:
// paint events of a widget, or the update requests (frames) of a window.
class EventCounter : public QObject {
public:
    EventCounter(QObject* watched, QEvent::Type type) : m_type(type) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type = QEvent::None;
};
