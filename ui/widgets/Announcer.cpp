#include "ui/widgets/Announcer.h"

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(1, 1);
    // Shown only to announce: a reader is told of each showing.
    setVisible(false);
}

void Announcer::announce(const QString& message)
{
    m_lastMessage = message;
    setAccessibleName(message);
    // Hiding first makes the same message, or one that follows at once, a new showing.
    setVisible(false);
    setVisible(true);
}
