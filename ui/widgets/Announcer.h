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
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent = nullptr);

    void announce(const QString& message);
    QString lastMessage() const { return m_lastMessage; }

private:
    QString m_lastMessage;
};
