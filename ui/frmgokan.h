#pragma once

#include "toolkit/AppServices.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// Western years against Japanese era years, 1901 to 2002. The text box stays editable,
// but what is typed there goes nowhere and is gone at the next opening.
class frmgokan : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidthTwips = 6345;
    static constexpr int kClientHeightTwips = 8475;

    explicit frmgokan(const AppServices& services, QWidget* parent = nullptr);
    ~frmgokan() override;

protected:
    // Escape does not close the window: only its button and its title bar do.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Command1_Click();

    AppServices m_services;
    QPlainTextEdit* m_Text1 = nullptr;
    QPushButton* m_Command1 = nullptr;
};
