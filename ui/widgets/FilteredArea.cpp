/*
 * Marks a widget through a dynamic property that isLeftOut() reads back; a widget never marked has
 * no value there and reads as false.
 */
#include "ui/widgets/FilteredArea.h"

#include <QVariant>

namespace {

constexpr char kLeftOutProperty[] = "soruvekaAccessibleLeftOut";

}  // namespace

FilteredArea::FilteredArea(QWidget* parent) : QWidget(parent) {}

void FilteredArea::leaveOut(QWidget* widget)
{
    widget->setProperty(kLeftOutProperty, true);
}

bool FilteredArea::isLeftOut(const QWidget* widget)
{
    return widget->property(kLeftOutProperty).toBool();
}
