#include "ui/SelectableLabel.h"

SelectableLabel::SelectableLabel(QWidget* parent) : QLabel(parent)
{
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Keyboard selection would otherwise make the label a Tab stop.
    setFocusPolicy(Qt::ClickFocus);
}

void SelectableLabel::setShownText(const QString& text)
{
    setText(text);
    setAccessibleName(text);
}
