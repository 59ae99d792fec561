/*
 * Builds a dialog of option buttons and shows the code for the present choice in a box. Each
 * option's toggled signal leads to a handler that looks the code up with BloodTypeTable::code and
 * writes it to the box; the copy button then puts the box's text into the caller's field and
 * closes the dialog. A genotype can be chosen only under its own ABO group, a rule onAboToggled
 * keeps by clearing and disabling the genotype frames. buildControls must come before onLoad,
 * whose first selections already run the connected handlers.
 */
#include "ui/windows/frmBrad.h"

#include "profile/ModMain.h"
#include "toolkit/Toolkit.h"
#include "toolkit/Twips.h"
#include "ui/design/BgrColor.h"
#include "ui/design/ControlColors.h"
#include "ui/design/ControlDesign.h"
#include "ui/design/Fonts.h"
#include "ui/widgets/OptionTabStop.h"
#include "ui/widgets/PushButton.h"
#include "ui/widgets/SelectableLabel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using BloodTypeTable::Abo;
using BloodTypeTable::Genotype;
using BloodTypeTable::Rh;

namespace {

// Left, top, width and height on the scale of the client size: the Rh frame ends at 4305 + 1755 =
// 6060, within the width of 6360.
constexpr Place kAboFramePlace{240, 225, 3840, 3330};
constexpr Place kRhFramePlace{4305, 225, 1755, 3330};
// Measured from the corner of the ABO frame, their parent: the first one starts 240 + 1035 = 1275
// from the window's left edge.
constexpr std::array<Place, 2> kGenotypeFramePlaces{{{1035, 1125, 2625, 585}, {990, 2010, 2625, 585}}};
// The handlers cast the row number to Abo, so the rows must stay in the order of that enum's
// values. The same holds for kRhOptions and Rh.
constexpr std::array<OptionDesign, 4> kAboOptions{{
    {u"Ｏ型（ＯＯ型）", {330, 345, 1500, 375}},
    {u"Ａ型（遺伝子型では分からない人）", {330, 825, 2925, 375}},
    {u"Ｂ型（遺伝子型では分からない人）", {330, 1695, 3030, 375}},
    {u"ＡＢ型", {330, 2760, 1170, 375}},
}};
constexpr std::array<OptionDesign, 2> kAGenotypeOptions{{
    {u"ＡＯ型", {195, 225, 945, 240}},
    {u"ＡＡ型", {1560, 255, 945, 240}},
}};
constexpr std::array<OptionDesign, 2> kBGenotypeOptions{{
    {u"ＢＯ型", {210, 240, 765, 255}},
    {u"ＢＢ型", {1545, 240, 765, 255}},
}};
constexpr std::array<OptionDesign, BloodTypeTable::kRhCount> kRhOptions{{
    {u"ＲＨ＋　型", {300, 525, 1185, 510}},
    {u"ＲＨ－　型", {300, 1335, 1185, 510}},
    {u"不明", {300, 2175, 1155, 420}},
}};
constexpr Place kInstructionPlace{315, 3750, 4080, 285};
constexpr Place kCopyCodeButtonPlace{690, 4140, 2880, 450};
constexpr Place kCodeCaptionPlace{4065, 4230, 780, 240};
constexpr Place kCodeBoxPlace{5130, 4140, 915, 480};

constexpr double kWindowFontPt = 9.0;
constexpr double kCodeCaptionFontPt = 12.0;
constexpr double kCodeFontPt = 15.75;
constexpr quint32 kCodeBackColor = 0xFFFFFF;

// The genotype frames have no caption; a screen reader still needs to tell them apart.
constexpr std::array<const char16_t*, 2> kGenotypeFrameNames{u"Ａ型の遺伝子型", u"Ｂ型の遺伝子型"};

// Entry g belongs to option g of the matching genotype options above, so reordering those needs
// the same change here.
constexpr std::array<Genotype, 2> kAGenotypes{Genotype::AO, Genotype::AA};
constexpr std::array<Genotype, 2> kBGenotypes{Genotype::BO, Genotype::BB};

// Creates the options as children of parent, which owns them, and gives each its index as its id
// in the group. One N for both arrays makes a design list of the wrong length fail to compile.
template <std::size_t N>
void makeOptions(std::array<QRadioButton*, N>& options, const std::array<OptionDesign, N>& designs, QWidget* parent,
                 const char16_t* name, QButtonGroup* group)
{
    for (std::size_t i = 0; i < N; ++i) {
        auto* option = new QRadioButton(QString::fromUtf16(designs[i].caption), parent);
        option->setObjectName(indexedName(name, static_cast<int>(i)));
        option->setGeometry(placeRect(designs[i].place));
        group->addButton(option, static_cast<int>(i));
        options[i] = option;
    }
}

// An exclusive group refuses to lose its last selection; lift that for a moment.
void deselect(QButtonGroup* group)
{
    group->setExclusive(false);
    // Unchecking fires toggled, but the handlers return when their option isn't checked, so
    // clearing a group writes no code. OptionTabStop hears it too and makes the first option the
    // Tab stop.
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

}  // namespace

// bloodField stays the caller's and may be null. Otherwise it has to live as long as the copy
// button can be pressed, since the plain pointer isn't cleared when the field goes.
frmBrad::frmBrad(const AppServices& services, QLineEdit* bloodField, QWidget* parent)
    : FixedDialog(Frame{u"frmBrad", kTitle, kWindowFontPt, MinimizeBox::Without,
                        QSize(kClientWidthTwips, kClientHeightTwips)},
                  parent),
      m_services(services),
      m_bloodField(bloodField)
{
    buildControls();
    onLoad();
}

frmBrad::~frmBrad() = default;

void frmBrad::buildControls()
{
    m_aboFrame = new QGroupBox(QStringLiteral(u"ＡＢＯ式血液型"), this);
    m_aboFrame->setObjectName(QStringLiteral("Frame1"));
    m_aboFrame->setGeometry(placeRect(kAboFramePlace));
    m_rhFrame = new QGroupBox(QStringLiteral(u"ＲＨ式血液型"), this);
    m_rhFrame->setObjectName(QStringLiteral("Frame2"));
    m_rhFrame->setGeometry(placeRect(kRhFramePlace));

    m_aboGroup = new QButtonGroup(this);
    m_aGenotypeGroup = new QButtonGroup(this);
    m_bGenotypeGroup = new QButtonGroup(this);
    m_rhGroup = new QButtonGroup(this);
    for (QButtonGroup* group : {m_aboGroup, m_aGenotypeGroup, m_bGenotypeGroup, m_rhGroup})
        group->setExclusive(true);

    makeOptions(m_aboOptions, kAboOptions, m_aboFrame, u"opABO", m_aboGroup);
    for (std::size_t f = 0; f < m_genotypeFrames.size(); ++f) {
        m_genotypeFrames[f] = new QGroupBox(m_aboFrame);
        m_genotypeFrames[f]->setObjectName(indexedName(u"Frame3", static_cast<int>(f)));
        m_genotypeFrames[f]->setGeometry(placeRect(kGenotypeFramePlaces[f]));
        m_genotypeFrames[f]->setAccessibleName(QString::fromUtf16(kGenotypeFrameNames[f]));
    }
    makeOptions(m_aGenotypeOptions, kAGenotypeOptions, m_genotypeFrames[0], u"opABO_1", m_aGenotypeGroup);
    makeOptions(m_bGenotypeOptions, kBGenotypeOptions, m_genotypeFrames[1], u"opABO_2", m_bGenotypeGroup);
    makeOptions(m_rhOptions, kRhOptions, m_rhFrame, u"opRH", m_rhGroup);

    m_instruction = new QLabel(QStringLiteral(u"上記の中から該当するものをすべて選んでください。"), this);
    m_instruction->setObjectName(QStringLiteral("Label2"));
    m_instruction->setGeometry(placeRect(kInstructionPlace));

    m_copyCodeButton = new PushButton(QStringLiteral(u"これをコピーして終了"), this);
    m_copyCodeButton->setObjectName(QStringLiteral("Command1"));
    m_copyCodeButton->setGeometry(placeRect(kCopyCodeButtonPlace));

    m_codeCaption = new QLabel(QStringLiteral(u"対応値"), this);
    m_codeCaption->setObjectName(QStringLiteral("Label1"));
    m_codeCaption->setFont(gothicFont(kCodeCaptionFontPt, true));
    // Only the corner of the place is used; the size comes from the text, so the font must be set
    // before adjustSize().
    m_codeCaption->move(placeRect(kCodeCaptionPlace).topLeft());
    m_codeCaption->adjustSize();

    m_codeBox = new SelectableLabel(this);
    m_codeBox->setObjectName(QStringLiteral("lbBrad"));
    // The code is read with its caption, and reached by Tab after the copy button.
    m_codeBox->setFocusPolicy(Qt::StrongFocus);
    m_codeCaption->setBuddy(m_codeBox);
    m_codeBox->setGeometry(placeRect(kCodeBoxPlace));
    m_codeBox->setFrameShape(QFrame::Box);
    m_codeBox->setLineWidth(1);
    m_codeBox->setAlignment(Qt::AlignCenter);
    m_codeBox->setFont(serifFont(kCodeFontPt, true));
    setBackColor(m_codeBox, kCodeBackColor);

    // An exclusive group emits toggled twice for one choice, from the option that loses the check
    // and from the one that gains it. Each handler therefore first asks whether its own option is
    // checked.
    for (int i = 0; i < static_cast<int>(m_aboOptions.size()); ++i)
        connect(m_aboOptions[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i] { onAboToggled(i); });
    for (int g = 0; g < 2; ++g) {
        connect(m_aGenotypeOptions[static_cast<std::size_t>(g)], &QRadioButton::toggled, this, [this, g] { onAGenotypeToggled(g); });
        connect(m_bGenotypeOptions[static_cast<std::size_t>(g)], &QRadioButton::toggled, this, [this, g] { onBGenotypeToggled(g); });
    }
    for (int j = 0; j < static_cast<int>(m_rhOptions.size()); ++j)
        connect(m_rhOptions[static_cast<std::size_t>(j)], &QRadioButton::toggled, this, [this, j] { onRhToggled(j); });
    connect(m_copyCodeButton, &QPushButton::clicked, this, &frmBrad::onCopyCodeClicked);
    for (QButtonGroup* group : {m_aboGroup, m_aGenotypeGroup, m_bGenotypeGroup, m_rhGroup})
        OptionTabStop::follow(group);
}

void frmBrad::onLoad()
{
    m_services.toolkit.centreWindow(*this);

    const quint32 back = m_services.modMain.Back_Color;
    setBackColor(this, back);
    for (QWidget* w : {static_cast<QWidget*>(m_aboFrame), static_cast<QWidget*>(m_rhFrame),
                       static_cast<QWidget*>(m_genotypeFrames[0]), static_cast<QWidget*>(m_genotypeFrames[1])})
        setBackColor(w, back, BackFill::ThroughParent);
    for (QButtonGroup* group : {m_aboGroup, m_aGenotypeGroup, m_bGenotypeGroup, m_rhGroup}) {
        for (QAbstractButton* option : group->buttons())
            setBackColor(option, back, BackFill::ThroughParent);
    }

    deselect(m_aGenotypeGroup);
    deselect(m_bGenotypeGroup);
    m_genotypeFrames[1]->setEnabled(false);
    m_genotypeFrames[0]->setEnabled(true);
    // With no Rh type checked yet, this choice writes no code; the Rh choice below does. kLoadCode
    // comes last, so it is what the box shows on opening, whatever the table gives.
    m_aboOptions[static_cast<std::size_t>(Abo::A)]->setChecked(true);
    m_rhOptions[static_cast<std::size_t>(Rh::Positive)]->setChecked(true);
    writeCode(kLoadCode);
    m_services.modMain.Brad_Flag = true;
}

std::optional<Rh> frmBrad::selectedRh() const
{
    for (std::size_t j = 0; j < m_rhOptions.size(); ++j) {
        if (m_rhOptions[j]->isChecked())
            return static_cast<Rh>(j);
    }
    return std::nullopt;
}

void frmBrad::writeCode(int code)
{
    const QString text = QString::number(code);
    m_codeBox->setShownText(text);
    // What the copy button copies, said where the user presses it.
    m_copyCodeButton->setAccessibleDescription(m_codeCaption->text() + QChar(u'\u3000') + text);
}

void frmBrad::writeCode(Abo abo, Genotype genotype, std::optional<Rh> rh)
{
    if (rh)
        writeCode(BloodTypeTable::code(abo, genotype, *rh));
}

void frmBrad::onAboToggled(int k)
{
    if (!m_aboOptions[static_cast<std::size_t>(k)]->isChecked())
        return;
    const auto abo = static_cast<Abo>(k);
    // Leaving a group drops its genotype, so at most one genotype is checked at a time and only
    // under its own ABO group. onRhToggled relies on this: an AO left checked would overwrite the
    // code of type O.
    if (abo != Abo::A)
        deselect(m_aGenotypeGroup);
    if (abo != Abo::B)
        deselect(m_bGenotypeGroup);
    // Disabling a group box disables the options in it, which lets the genotype handlers pass A or
    // B without looking at the ABO choice.
    m_genotypeFrames[0]->setEnabled(abo == Abo::A);
    m_genotypeFrames[1]->setEnabled(abo == Abo::B);
    // None is right for A and B as well: their own genotype options were emptied when another ABO
    // group was chosen.
    writeCode(abo, Genotype::None, selectedRh());
}

void frmBrad::onAGenotypeToggled(int g)
{
    if (!m_aGenotypeOptions[static_cast<std::size_t>(g)]->isChecked())
        return;
    writeCode(Abo::A, kAGenotypes[static_cast<std::size_t>(g)], selectedRh());
}

void frmBrad::onBGenotypeToggled(int g)
{
    if (!m_bGenotypeOptions[static_cast<std::size_t>(g)]->isChecked())
        return;
    writeCode(Abo::B, kBGenotypes[static_cast<std::size_t>(g)], selectedRh());
}

void frmBrad::onRhToggled(int j)
{
    if (!m_rhOptions[static_cast<std::size_t>(j)]->isChecked())
        return;
    const auto rh = static_cast<Rh>(j);
    // Three passes, each write replacing the one before: a chosen genotype wins
    // over the plain group code.
    for (std::size_t k = 0; k < m_aboOptions.size(); ++k) {
        // With B and BO checked, this writes the plain B code, the second loop finds nothing, and
        // the third writes the BO code, which stays.
        if (m_aboOptions[k]->isChecked())
            writeCode(static_cast<Abo>(k), Genotype::None, rh);
    }
    for (std::size_t g = 0; g < m_aGenotypeOptions.size(); ++g) {
        if (m_aGenotypeOptions[g]->isChecked())
            writeCode(Abo::A, kAGenotypes[g], rh);
    }
    for (std::size_t g = 0; g < m_bGenotypeOptions.size(); ++g) {
        if (m_bGenotypeOptions[g]->isChecked())
            writeCode(Abo::B, kBGenotypes[g], rh);
    }
}

void frmBrad::onCopyCodeClicked()
{
    // The field takes the text as shown, so it gets what the user saw. Closing the dialog in
    // another way leaves the field unchanged.
    if (m_bloodField)
        m_bloodField->setText(m_codeBox->text());
    accept();
}

