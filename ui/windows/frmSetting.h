#pragma once

#include "profile/ProfileTexts.h"
#include "toolkit/AppServices.h"

#include "ui/windows/FixedDialog.h"
#include <array>

class DigitLineEdit;
class QLabel;
class QPushButton;
class QMenuBar;
class QAction;

// Edits the eight profile values; modal over the main window. Every opening shows the
// working values afresh; Complete applies the fields, Save writes the profile file and
// applies them, Close drops what was typed since.
class frmSetting : public FixedDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidthTwips = 6420;  // below the menu bar
    static constexpr int kClientHeightTwips = 5400;
    static constexpr int kRowCount = kProfileValueCount;
    static constexpr int kBloodFieldIndex = 3;

    explicit frmSetting(const AppServices& services, QWidget* parent = nullptr);
    ~frmSetting() override;

    // The texts of txtIn(0) to txtIn(7), in index order.
    ProfileTexts fieldTexts() const;

protected:
    bool event(QEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void Form_Load();
    void Form_Activate();
    void txtIn_Next(int index);
    void comsetting_Click();
    void mnu2_save_Click();
    void Command1_Click();
    void comSanshou_Click();
    void comClose_Click();
    void returnFromLookUp();

    AppServices m_services;
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_client = nullptr;
    std::array<QLabel*, kRowCount> m_lbkou{};
    std::array<DigitLineEdit*, kRowCount> m_txtIn{};
    std::array<QLabel*, kRowCount> m_Label1{};
    QPushButton* m_Command1 = nullptr;
    QPushButton* m_comsetting = nullptr;
    QPushButton* m_comSanshou = nullptr;
    QPushButton* m_comClose = nullptr;
};
