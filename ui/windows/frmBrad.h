#pragma once

#include "tables/BloodTypeTable.h"
#include "toolkit/AppServices.h"

#include "ui/windows/FixedDialog.h"
#include <array>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SelectableLabel;

// Turns ABO group, genotype and Rh type into the three-digit blood-type code;
// its copy button writes the code into `bloodField` (txtIn(3) of the settings window).
// Loading sets Brad_Flag, so that the settings window puts the focus on that field
// when it becomes active again, however this window was closed.
class frmBrad : public FixedDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidthTwips = 6360;
    static constexpr int kClientHeightTwips = 4830;
    static constexpr int kLoadCode = 202;
    static constexpr char16_t kTitle[] = u"血液型対応表";

    frmBrad(const AppServices& services, QLineEdit* bloodField, QWidget* parent = nullptr);
    ~frmBrad() override;

private:
    void buildControls();
    void Form_Load();
    void opABO_Click(int k);
    void opABO_1_Click(int g);
    void opABO_2_Click(int g);
    void opRH_Click(int j);
    void Command1_Click();

    std::optional<BloodTypeTable::Rh> selectedRh() const;
    // Writes the code for the chosen Rh type; with no Rh type chosen the caption stays.
    void writeCode(BloodTypeTable::Abo abo, BloodTypeTable::Genotype genotype, std::optional<BloodTypeTable::Rh> rh);
    void writeCode(int code);

    AppServices m_services;
    QLineEdit* m_bloodField = nullptr;
    QGroupBox* m_Frame1 = nullptr;
    QGroupBox* m_Frame2 = nullptr;
    std::array<QGroupBox*, 2> m_Frame3{};
    std::array<QRadioButton*, 4> m_opABO{};
    std::array<QRadioButton*, 2> m_opABO_1{};
    std::array<QRadioButton*, 2> m_opABO_2{};
    std::array<QRadioButton*, BloodTypeTable::kRhCount> m_opRH{};
    QButtonGroup* m_aboGroup = nullptr;
    QButtonGroup* m_aGenotypeGroup = nullptr;
    QButtonGroup* m_bGenotypeGroup = nullptr;
    QButtonGroup* m_rhGroup = nullptr;
    QLabel* m_Label1 = nullptr;
    QLabel* m_Label2 = nullptr;
    SelectableLabel* m_lbBrad = nullptr;
    QPushButton* m_Command1 = nullptr;
};
