#include "ui/widgets/OptionTabStop.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

void apply(QButtonGroup* group)
{
    const QList<QAbstractButton*> buttons = group->buttons();
    QAbstractButton* stop = group->checkedButton();
    if (stop == nullptr && !buttons.isEmpty())
        stop = buttons.front();
    // Click focus keeps the mouse working as before on every option.
    for (QAbstractButton* button : buttons)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace

namespace OptionTabStop {

void follow(QButtonGroup* group)
{
    apply(group);
    QObject::connect(group, &QButtonGroup::buttonToggled, group, [group](QAbstractButton*, bool) { apply(group); });
}

}  // namespace OptionTabStop
