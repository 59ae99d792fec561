#pragma once

#include "toolkit/Toolkit.h"
#include "toolkit/Twips.h"
#include "toolkit/WindowPlacement.h"

#include <QCoreApplication>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

// A toolkit layer that shows nothing: message boxes, questions, file choosers, clipboard
// writes and beeps are recorded; questions and choosers answer as scripted.
class RecordingToolkit final : public Toolkit {
public:
    struct Box {
        QString text;
        QString title;
        BoxIcon icon = BoxIcon::None;
        QString spokenNote;
    };
    struct ClipboardOp {
        enum class Kind { Clear, SetText } kind;
        QString text;
    };

    void messageBox(QWidget*, const QString& text, const QString& title, BoxIcon icon, const QString& spokenNote) override
    {
        boxes.append(Box{text, title, icon, spokenNote});
        if (onMessageBox)
            onMessageBox(boxes.last());
    }
    Answer askYesNo(QWidget*, const QString& text, const QString& title) override
    {
        questions.append(Box{text, title, BoxIcon::None, QString()});
        return answers.isEmpty() ? Answer::No : answers.takeFirst();
    }
    QString saveFileName(QWidget*, const QString& title, const QString& suggestedPath, const QString&) override
    {
        fileQuestions.append(Box{suggestedPath, title, BoxIcon::None, QString()});
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString openFileName(QWidget*, const QString& title, const QString& folder, const QString&) override
    {
        fileQuestions.append(Box{folder, title, BoxIcon::None, QString()});
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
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
    // Runs what is queued, as the program's toolkit does.
    void processEvents() override
    {
        ++processEventsCalls;
        QCoreApplication::processEvents();
    }
    void beep() override { ++beeps; }

    QList<Box> boxes;
    QList<ClipboardOp> clipboard;
    // Questions asked, and the answers to give, first to last (No once they run out).
    QList<Box> questions;
    QList<Answer> answers;
    // File choosers shown (text: the suggested path or folder), and the names to answer
    // (cancelled once they run out).
    QList<Box> fileQuestions;
    QList<QString> fileNames;
    QList<QWidget*> centred;
    QString registeredHelpFile;
    QSize screenTwips{pxToTwips(1920), pxToTwips(1080)};
    int processEventsCalls = 0;
    int beeps = 0;
    std::function<void(const Box&)> onMessageBox;
};
