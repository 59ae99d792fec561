#pragma once

#include "toolkit/Toolkit.h"

#include <QSize>

class QtToolkit final : public Toolkit {
public:
    void messageBox(QWidget* parent, const QString& text, const QString& title, BoxIcon icon) override;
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
};
