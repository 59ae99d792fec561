#pragma once

#include "toolkit/Toolkit.h"

class QtToolkit final : public Toolkit {
public:
    void messageBox(QWidget* parent, const QString& text, const QString& title, BoxIcon icon) override;
    void clearClipboard() override;
    void setClipboardText(const QString& text) override;
    void registerHelpFile(const QString& path) override;
    QString helpFile() const override { return m_helpFile; }
    QSize screenSizeTwips() const override;
    void centreWindow(QWidget& window) override;
    void processEvents() override;
    void beep() override;

private:
    QString m_helpFile;
};
