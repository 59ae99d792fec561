/*
 * Marks widgets with a dynamic property, which the accessible interface of an area reads back to
 * skip them; a widget never marked reads as false.
 */
#include "ui/AccessibleArea.h"

#include "ui/AccessibleFactory.h"

#include <QVariant>

namespace {

constexpr char kLeftOutProperty[] = "soruvekaAccessibleLeftOut";

}  // namespace

AccessibleArea::AccessibleArea(QWidget* parent) : QWidget(parent)
{
    AccessibleFactory::ensureInstalled();
}

void AccessibleArea::leaveOut(QWidget* widget)
{
    widget->setProperty(kLeftOutProperty, true);
}

bool AccessibleArea::isLeftOut(const QWidget* widget)
{
    return widget->property(kLeftOutProperty).toBool();
}
