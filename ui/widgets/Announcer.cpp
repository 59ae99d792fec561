#include "ui/widgets/Announcer.h"

#include "ui/widgets/FilteredArea.h"

Announcer::Announcer(QWidget* parent, Tree tree) : QWidget(parent), m_tree(tree)
{
    if (tree == Tree::Apart)
        FilteredArea::leaveOut(this);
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
