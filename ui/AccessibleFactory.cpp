/*
 * Builds the accessible interface of the program's own controls when Qt asks for one.
 * ensureInstalled() hands create() to Qt, which then calls it with a class name and an object. A
 * null answer sends Qt on to its other factories and then to the name of the base class.
 */
#include "ui/AccessibleFactory.h"

#include "ui/AccessibleArea.h"
#include "ui/Announcer.h"
#include "ui/DigitLineEdit.h"
#include "ui/FieldAccessible.h"
#include "ui/AccessibleAreaInterface.h"
#include "ui/DiscAccessible.h"
#include "ui/DiscShape.h"
#include "ui/SelectableLabel.h"
#include "ui/ShownTextAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Qt asks with the name of each class from the most derived one up, so only
// the program's own classes are answered here.
QAccessibleInterface* create(const QString& className, QObject* object)
{
    // A subclass of DiscShape misses on its own name and matches when Qt asks again with the base
    // name.
    if (className == QLatin1StringView(DiscShape::staticMetaObject.className())) {
        if (auto* disc = qobject_cast<DiscShape*>(object))
            return new DiscAccessible(disc);
    } else if (className == QLatin1StringView(SelectableLabel::staticMetaObject.className())) {
        if (auto* label = qobject_cast<SelectableLabel*>(object))
            return new ShownTextAccessible(label);
    } else if (className == QLatin1StringView(DigitLineEdit::staticMetaObject.className())) {
        if (auto* field = qobject_cast<DigitLineEdit*>(object))
            return new FieldAccessible(field);
    } else if (className == QLatin1StringView(Announcer::staticMetaObject.className())) {
        // The stock widget interface is enough here; only its role differs.
        if (auto* announcer = qobject_cast<Announcer*>(object))
            return new QAccessibleWidget(announcer, QAccessible::Notification);
    } else if (className == QLatin1StringView(AccessibleArea::staticMetaObject.className())) {
        if (auto* area = qobject_cast<AccessibleArea*>(object))
            return new AccessibleAreaInterface(area);
    }
    return nullptr;
}

bool s_installed = false;

}  // namespace

namespace AccessibleFactory {

void ensureInstalled()
{
    // Controls call this from their constructors, so every call after the first has to be a cheap
    // no-op.
    if (s_installed)
        return;
    s_installed = true;
    QAccessible::installFactory(&create);
}

}  // namespace AccessibleFactory
