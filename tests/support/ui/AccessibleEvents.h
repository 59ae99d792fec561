#pragma once

#include "ui/accessible/AccessibleFactory.h"

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// Qt hands accessibility events on only while the platform's accessibility is
// active, and on the offscreen platform nothing ever makes it so. The public
// QAccessible::setActive only tells the activation observers; the switch itself is
// part of Qt's platform API (Qt6::GuiPrivate; Debian: qt6-base-private-dev).

// Records every accessibility event the program sends, in place of the platform's
// bridge to screen readers, and makes accessibility active for as long as it lives.
// It installs the program's accessible interfaces, as the application does at start.
class AccessibleEvents {
public:
    struct Event {
        QPointer<QObject> object;
        QAccessible::Event type = QAccessible::InvalidEvent;
        QAccessible::State changedState;  // StateChanged
        QString inserted;                 // TextUpdated, TextInserted
        QString removed;                  // TextUpdated, TextRemoved
        QString name;                     // ObjectShow: the object's name as it showed
    };

    AccessibleEvents()
    {
        AccessibleFactory::install();
        s_current = this;
        m_previous = QAccessible::installUpdateHandler(&AccessibleEvents::record);
        m_wasActive = QAccessible::isActive();
        setActive(true);
    }
    ~AccessibleEvents()
    {
        setActive(m_wasActive);
        QAccessible::installUpdateHandler(m_previous);
        s_current = nullptr;
    }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    QList<Event> events;

    void clear() { events.clear(); }
    QList<Event> of(const QObject* object, QAccessible::Event type) const
    {
        QList<Event> found;
        for (const Event& e : events) {
            if (e.object == object && e.type == type)
                found.append(e);
        }
        return found;
    }

    // False where the platform has no accessibility to switch on.
    static bool isRecording() { return QAccessible::isActive(); }

private:
    static void setActive(bool active)
    {
        QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
        if (integration == nullptr)
            return;
        if (QPlatformAccessibility* platform = integration->accessibility())
            platform->setActive(active);
    }
    static void record(QAccessibleEvent* event)
    {
        if (!s_current)
            return;
        Event e;
        e.object = event->object();
        e.type = event->type();
        switch (event->type()) {
        case QAccessible::ObjectShow:
            if (QAccessibleInterface* shown = event->accessibleInterface())
                e.name = shown->text(QAccessible::Name);
            break;
        case QAccessible::StateChanged:
            e.changedState = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
            break;
        case QAccessible::TextUpdated:
            e.inserted = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
            e.removed = static_cast<QAccessibleTextUpdateEvent*>(event)->textRemoved();
            break;
        case QAccessible::TextInserted:
            e.inserted = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
            break;
        case QAccessible::TextRemoved:
            e.removed = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
            break;
        default:
            break;
        }
        s_current->events.append(e);
    }

    static inline AccessibleEvents* s_current = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
    bool m_wasActive = false;
};
