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
    void onLoad();
    void onAboToggled(int k);
    void onAGenotypeToggled(int g);
    void onBGenotypeToggled(int g);
    void onRhToggled(int j);
    void onCopyCodeClicked();

    std::optional<BloodTypeTable::Rh> selectedRh() const;
    // Writes the code for the chosen Rh type; with no Rh type chosen the caption stays.
    void writeCode(BloodTypeTable::Abo abo, BloodTypeTable::Genotype genotype, std::optional<BloodTypeTable::Rh> rh);
    void writeCode(int code);

    // Member                 object name
    // m_aboFrame             Frame1
    // m_rhFrame              Frame2
    // m_genotypeFrames[f]    Frame3(f): A, B
    // m_aboOptions[k]        opABO(k)
    // m_aGenotypeOptions[g]  opABO_1(g)
    // m_bGenotypeOptions[g]  opABO_2(g)
    // m_rhOptions[j]         opRH(j)
    // m_codeCaption          Label1
    // m_instruction          Label2
    // m_codeBox              lbBrad
    // m_copyCodeButton       Command1
    AppServices m_services;
    QLineEdit* m_bloodField = nullptr;
    QGroupBox* m_aboFrame = nullptr;
    QGroupBox* m_rhFrame = nullptr;
    std::array<QGroupBox*, 2> m_genotypeFrames{};
    std::array<QRadioButton*, 4> m_aboOptions{};
    std::array<QRadioButton*, 2> m_aGenotypeOptions{};
    std::array<QRadioButton*, 2> m_bGenotypeOptions{};
    std::array<QRadioButton*, BloodTypeTable::kRhCount> m_rhOptions{};
    QButtonGroup* m_aboGroup = nullptr;
    QButtonGroup* m_aGenotypeGroup = nullptr;
    QButtonGroup* m_bGenotypeGroup = nullptr;
    QButtonGroup* m_rhGroup = nullptr;
    QLabel* m_codeCaption = nullptr;
    QLabel* m_instruction = nullptr;
    SelectableLabel* m_codeBox = nullptr;
    QPushButton* m_copyCodeButton = nullptr;
};
