#pragma once

#include "toolkit/Toolkit.h"
#include "toolkit/Twips.h"
#include "toolkit/WindowPlacement.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

// A toolkit layer that shows nothing: message boxes, clipboard writes and beeps are recorded.
class RecordingToolkit final : public Toolkit {
public:
    struct Box {
        QString text;
        QString title;
        BoxIcon icon = BoxIcon::None;
    };
    struct ClipboardOp {
        enum class Kind { Clear, SetText } kind;
        QString text;
    };

    void messageBox(QWidget*, const QString& text, const QString& title, BoxIcon icon) override
    {
        boxes.append(Box{text, title, icon});
        if (onMessageBox)
            onMessageBox(boxes.last());
    }
    void clearClipboard() override { clipboard.append(ClipboardOp{ClipboardOp::Kind::Clear, QString()}); }
    void setClipboardText(const QString& text) override { clipboard.append(ClipboardOp{ClipboardOp::Kind::SetText, text}); }
    void registerHelpFile(const QString& path) override { registeredHelpFile = path; }
    void centreWindow(QWidget& window) override
    {
        centred.append(&window);
        // On a pretend screen of its own, whatever the test's platform has.
        const QRect screen(QPoint(0, 0), QSize(twipsToPx(screenTwips.width()), twipsToPx(screenTwips.height())));
        window.move(placedTopLeft(window.frameGeometry().size(), screen, screen));
    }
    void processEvents() override { ++processEventsCalls; }
    void beep() override { ++beeps; }

    QList<Box> boxes;
    QList<ClipboardOp> clipboard;
    QList<QWidget*> centred;
    QString registeredHelpFile;
    QSize screenTwips{pxToTwips(1920), pxToTwips(1080)};
    int processEventsCalls = 0;
    int beeps = 0;
    std::function<void(const Box&)> onMessageBox;
};
