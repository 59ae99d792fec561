#include "ui/widgets/PushButton.h"

#include <QKeyEvent>

namespace {

bool isEnter(const QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// The keys that press a push button: Enter here, Space (and Select) in QAbstractButton.
bool pressesTheButton(const QKeyEvent& event)
{
    return isEnter(event) || event.key() == Qt::Key_Space || event.key() == Qt::Key_Select;
}

}  // namespace

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    // An auto-default button in a dialog would become the default whenever it has
    // had the focus, and the dialog would press it on Enter from an option.
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    if (!pressesTheButton(*event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    const bool repeat = event->isAutoRepeat() && m_keysDown.contains(event->key());
    m_keysDown.insert(event->key());
    if (isEnter(*event)) {
        event->accept();
        if (!repeat && isEnabled())
            click();
        return;
    }
    if (repeat || !event->isAutoRepeat()) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // The first press this button sees of Space, flagged as a repeat: QAbstractButton
    // would pass it over and then click on no release, so it gets the press as one.
    QKeyEvent press(event->type(), event->key(), event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                    event->nativeModifiers(), event->text(), false, event->count(), event->device());
    QPushButton::keyPressEvent(&press);
    event->setAccepted(press.isAccepted());
}

void PushButton::keyReleaseEvent(QKeyEvent* event)
{
    // A held key's repeats come as a release and a press each, both flagged; only
    // the release that is none ends the press.
    if (!event->isAutoRepeat())
        m_keysDown.remove(event->key());
    QPushButton::keyReleaseEvent(event);
}

void PushButton::focusOutEvent(QFocusEvent* event)
{
    // A release after the focus has gone never comes here.
    m_keysDown.clear();
    QPushButton::focusOutEvent(event);
}
