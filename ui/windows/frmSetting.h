#pragma once

#include "profile/ProfileTexts.h"
#include "toolkit/AppServices.h"

#include "ui/windows/FixedDialog.h"
#include <array>
#include <memory>

class Announcer;
class DigitLineEdit;
class RefusalNotice;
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
    void onLoad();
    void onActivated();
    void onNextFieldRequested(int index);
    void onCompleteClicked();
    void onSaveTriggered();
    void onBloodTypeClicked();
    void onEraTableClicked();
    void onCloseClicked();
    // Runs a look-up window, then returnFromLookUp().
    void lookUp(QDialog* window);
    void returnFromLookUp();

    // Member               object name
    // m_menuBar            (none; its menu is mnu2_file)
    // m_client             client
    // m_fieldCaptions[i]   lbkou(i)
    // m_fields[i]          txtIn(i)
    // m_fieldExamples[i]   Label1(i)
    // m_bloodTypeButton    Command1, opens the blood-type window
    // m_completeButton     comsetting
    // m_eraTableButton     comSanshou, opens the era table
    // m_closeButton        comClose
    // m_announcer          announcer
    AppServices m_services;
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_client = nullptr;
    std::array<QLabel*, kRowCount> m_fieldCaptions{};
    std::array<DigitLineEdit*, kRowCount> m_fields{};
    std::array<QLabel*, kRowCount> m_fieldExamples{};
    QPushButton* m_bloodTypeButton = nullptr;
    QPushButton* m_completeButton = nullptr;
    QPushButton* m_eraTableButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    // Tells screen readers what the window shows no word of: a refused key, a
    // Complete or Save that succeeded.
    Announcer* m_announcer = nullptr;
    std::unique_ptr<RefusalNotice> m_refusals;
};
