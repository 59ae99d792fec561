/*
 * Registers one function with Qt that maps an object to the accessible interface made for its
 * class. Qt calls it when an interface is first queried, passing a class name and the object; the
 * function compares the name, casts the object and returns a new interface, or null to decline. Qt
 * takes over the returned interface and keeps it for later queries, so nothing here stores or
 * deletes one.
 */
#include "ui/accessible/AccessibleFactory.h"

#include "ui/accessible/AnnouncerAccessible.h"
#include "ui/accessible/DigitLineEditAccessible.h"
#include "ui/accessible/DiscShapeAccessible.h"
#include "ui/accessible/FilteredAreaAccessible.h"
#include "ui/accessible/MenuActionAccessible.h"
#include "ui/accessible/MessageBoxAccessible.h"
#include "ui/accessible/NumberChartAccessible.h"
#include "ui/accessible/SelectableLabelAccessible.h"
#include "ui/accessible/SpokenLinesEditAccessible.h"
#include "ui/widgets/Announcer.h"
#include "ui/widgets/DigitLineEdit.h"
#include "ui/widgets/DiscShape.h"
#include "ui/widgets/FilteredArea.h"
#include "ui/widgets/NumberChart.h"
#include "ui/widgets/SelectableLabel.h"
#include "ui/widgets/SpokenLinesEdit.h"

#include <QAccessible>
#include <QAction>
#include <QAccessibleWidget>
#include <QMessageBox>

namespace {

// Qt asks with the name of each class from the most derived one up, so only
// the program's own classes are answered here.
QAccessibleInterface* create(const QString& className, QObject* object)
{
    // The names come from the meta-objects instead of literals, so they follow a renamed class.
    // The cast then confirms that the object really has that type before an interface is built on
    // it; a failed cast ends at the null below.
    if (className == QLatin1StringView(DiscShape::staticMetaObject.className())) {
        if (auto* disc = qobject_cast<DiscShape*>(object))
            return new DiscShapeAccessible(disc);
    } else if (className == QLatin1StringView(SelectableLabel::staticMetaObject.className())) {
        if (auto* label = qobject_cast<SelectableLabel*>(object))
            return new SelectableLabelAccessible(label);
    } else if (className == QLatin1StringView(DigitLineEdit::staticMetaObject.className())) {
        if (auto* field = qobject_cast<DigitLineEdit*>(object))
            return new DigitLineEditAccessible(field);
    } else if (className == QLatin1StringView(Announcer::staticMetaObject.className())) {
        if (auto* announcer = qobject_cast<Announcer*>(object))
            return new AnnouncerAccessible(announcer);
    } else if (className == QLatin1StringView(QAction::staticMetaObject.className())) {
        // Qt asks for an action's interface as it builds the items of a menu.
        if (auto* action = qobject_cast<QAction*>(object); action && MenuActionAccessible::ownerOf(action))
            return new MenuActionAccessible(action);
    } else if (className == QLatin1StringView(SpokenLinesEdit::staticMetaObject.className())) {
        if (auto* edit = qobject_cast<SpokenLinesEdit*>(object))
            return new SpokenLinesEditAccessible(edit);
    } else if (className == QLatin1StringView(QMessageBox::staticMetaObject.className())) {
        // QMessageBox is Qt's own class, so this branch serves plain message boxes too, along with
        // subclasses that have no branch of their own.
        if (auto* box = qobject_cast<QMessageBox*>(object))
            return new MessageBoxAccessible(box);
    } else if (className == QLatin1StringView(NumberChart::staticMetaObject.className())) {
        if (auto* chart = qobject_cast<NumberChart*>(object))
            return new NumberChartAccessible(chart);
    } else if (className == QLatin1StringView(FilteredArea::staticMetaObject.className())) {
        if (auto* area = qobject_cast<FilteredArea*>(object))
            return new FilteredAreaAccessible(area);
    }
    // Null is a normal answer: Qt goes on to its other factories and then to the base class name,
    // which is how an action without an owning menu and other widgets get Qt's standard interface.
    return nullptr;
}

bool s_installed = false;

}  // namespace

namespace AccessibleFactory {

void install()
{
    // The flag is never reset, so the factory stays registered until the process ends.
    if (s_installed)
        return;
    s_installed = true;
    QAccessible::installFactory(&create);
}

}  // namespace AccessibleFactory
