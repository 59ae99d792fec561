/*
 * Presents an announcer through Qt's widget interface, changing its role and, when it stands
 * apart, its parent.
 */
#include "ui/accessible/AnnouncerAccessible.h"

#include "ui/widgets/Announcer.h"

#include <QCoreApplication>

AnnouncerAccessible::AnnouncerAccessible(Announcer* announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}

QAccessibleInterface* AnnouncerAccessible::parent() const
{
    // Read at each call, not stored.
    if (static_cast<Announcer*>(widget())->tree() == Announcer::Tree::Apart)
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    return QAccessibleWidget::parent();
}
