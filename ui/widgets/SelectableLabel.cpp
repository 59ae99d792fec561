#include "ui/widgets/SelectableLabel.h"

SelectableLabel::SelectableLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Keyboard selection would otherwise make the label a Tab stop.
    setFocusPolicy(Qt::ClickFocus);
}

void SelectableLabel::setShownText(const QString& text)
{
    // Qt tells a name change even for the same name; an unchanged text is no news.
    if (text == QLabel::text() && text == accessibleName())
        return;
    setText(text);
    // Sends the name change that readers announce. The AT-SPI bridge adds the text
    // change to it, as the label has a text interface.
    setAccessibleName(text);
}
