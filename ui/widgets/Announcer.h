#pragma once

#include <QString>
#include <QWidget>

// Tells screen readers a short message without moving the keyboard focus: an
// invisible notification that shows itself anew, named by the message, for each
// message. Readers speak a notification when it shows, wherever the focus is; the
// last message stays its name, for a reader that reviews the window.
//
// It paints nothing and takes no input; on screen it is a pixel of its parent's
// background.
//
// Readers say a notification with the names of its ancestors, and a dialog's name and
// description before each short word would bury it: an announcer of a dialog stands
// apart, a child of the application to readers and in no window's list of children
// (its parent must then be a FilteredArea, which leaves it out).
class Announcer : public QWidget {
    Q_OBJECT
public:
    enum class Tree {
        InWindow,  // a child of its window, where a review finds the last message
        Apart,     // a child of the application (announcers of dialogs)
    };

    explicit Announcer(QWidget* parent = nullptr, Tree tree = Tree::InWindow);

    Tree tree() const { return m_tree; }

    void announce(const QString& message);
    QString lastMessage() const { return m_lastMessage; }

private:
    Tree m_tree = Tree::InWindow;
    QString m_lastMessage;
};
