/*
 * Implements Toolkit so that code such as ShowMaxim can work through the interface alone. Its only
 * state is the help file path, null until RegisterHelpFile sets it.
 */
#pragma once

#include "app/Toolkit.h"

class QtToolkit final : public Toolkit {
public:
    void MessageBox(QWidget* parent, const QString& text, const QString& title, BoxIcon icon) override;
    void ClearClipboard() override;
    void SetClipboardText(const QString& text) override;
    void RegisterHelpFile(const QString& path) override;
    QString HelpFile() const override { return m_helpFile; }
    QSize ScreenSizeTwips() const override;
    void CentreWindow(QWidget& window) override;
    void ProcessEvents() override;
    void beep() override;

private:
    QString m_helpFile;
};
