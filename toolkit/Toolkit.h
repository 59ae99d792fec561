#pragma once

#include <QString>

class QWidget;

// What the windows ask of the windowing toolkit beyond building widgets: message
// boxes and questions, the file chooser, the clipboard texts the program leaves, the help file,
// centring on the screen, event processing and the warning sound. Tests replace it
// to read what would have been shown. It holds only what program code calls; the
// settings fields read the clipboard for a paste through Qt, as every text field
// does, not through here.
class Toolkit {
public:
    enum class BoxIcon { None, Information, Warning };
    enum class Answer { Yes, No };

    virtual ~Toolkit() = default;

    // Modal box with one OK button; returns when closed (Esc and the close box count as OK).
    // `text` uses CR LF line breaks. `spokenNote`, when not empty, is said by screen
    // readers after the text and never shown. A box with the warning icon is an alert
    // to them; any other is a dialog.
    virtual void messageBox(QWidget* parent, const QString& text, const QString& title, BoxIcon icon,
                            const QString& spokenNote) = 0;

    // Modal question with Yes and No, No the default; Esc and the close box answer No.
    virtual Answer askYesNo(QWidget* parent, const QString& text, const QString& title) = 0;

    // The file chooser, to write a file (`suggestedPath` first) or to read one from
    // `folder`; `filter` as Qt writes it ("CSV (*.csv)"). Empty when cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& suggestedPath,
                                 const QString& filter) = 0;
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;

    virtual void clearClipboard() = 0;
    virtual void setClipboardText(const QString& text) = 0;

    virtual void registerHelpFile(const QString& path) = 0;

    // top := screen height/2 - outer height/2, then left := screen width/2 - outer width/2,
    // from the outer frame size; then kept inside the screen's available area, the
    // title bar always (WindowPlacement.h).
    virtual void centreWindow(QWidget& window) = 0;

    virtual void processEvents() = 0;

    // The system's warning sound, for input that is refused.
    virtual void beep() = 0;
};
