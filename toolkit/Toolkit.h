#pragma once

#include <QSize>
#include <QString>

class QWidget;

// The one place where the program asks the windowing toolkit for what it needs
// beyond building widgets: message boxes, the clipboard, the help file, the
// screen, centring and event processing. Tests replace it to read what would
// have been shown.
class Toolkit {
public:
    enum class BoxIcon { None, Information, Warning };

    virtual ~Toolkit() = default;

    // Modal box with one OK button; returns when closed (Esc and the close box count as OK).
    // `text` uses CR LF line breaks.
    virtual void messageBox(QWidget* parent, const QString& text, const QString& title, BoxIcon icon) = 0;

    virtual void clearClipboard() = 0;
    virtual void setClipboardText(const QString& text) = 0;

    virtual void registerHelpFile(const QString& path) = 0;
    virtual QString helpFile() const = 0;

    // Screen size in twips.
    virtual QSize screenSizeTwips() const = 0;
    // top := screen height/2 - outer height/2, then left := screen width/2 - outer width/2,
    // from the outer frame size, not clamped to the screen.
    virtual void centreWindow(QWidget& window) = 0;

    virtual void processEvents() = 0;

    // The system's warning sound, for input that is refused.
    virtual void beep() = 0;
};
