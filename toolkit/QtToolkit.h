#pragma once

#include "toolkit/Toolkit.h"

#include <QIcon>
#include <QSize>

// The toolkit of the real program. A message box shows the icon of the window it
// stands over, or the toolkit's own when it stands over none.
class QtToolkit final : public Toolkit {
public:
    explicit QtToolkit(QIcon boxIcon = QIcon()) : m_boxIcon(std::move(boxIcon)) {}

    void messageBox(QWidget* parent, const QString& text, const QString& title, BoxIcon icon,
                    const QString& spokenNote) override;
    Answer askYesNo(QWidget* parent, const QString& text, const QString& title) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& suggestedPath,
                         const QString& filter) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;
    void clearClipboard() override;
    void setClipboardText(const QString& text) override;
    void registerHelpFile(const QString& path) override;
    void centreWindow(QWidget& window) override;
    void processEvents() override;
    void beep() override;

    // The help file last registered.
    QString helpFile() const { return m_helpFile; }
    // The primary screen's size in twips, which centring places windows on.
    QSize screenSizeTwips() const;

private:
    QString m_helpFile;
    QIcon m_boxIcon;
};
