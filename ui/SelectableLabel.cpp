#include "ui/SelectableLabel.h"

#include "ui/AccessibleFactory.h"

#include <QAccessible>

SelectableLabel::SelectableLabel(QWidget* parent) : QLabel(parent)
{
    AccessibleFactory::ensureInstalled();
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Keyboard selection would otherwise make the label a Tab stop.
    setFocusPolicy(Qt::ClickFocus);
}

void SelectableLabel::SetShownText(const QString& text)
{
    const QString before = QLabel::text();
    if (before == text && accessibleName() == text)
        return;
    setText(text);
    // Sends the name change that readers announce.
    setAccessibleName(text);
    QAccessibleTextUpdateEvent update(this, 0, before, text);
    QAccessible::updateAccessibility(&update);
}
