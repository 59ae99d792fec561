#include "ui/windows/frmSetting.h"

#include "profile/ModMain.h"
#include "profile/ProfileFormat.h"
#include "profile/ProfileStore.h"
#include "profile/SaveFailureText.h"
#include "toolkit/Toolkit.h"
#include "toolkit/Twips.h"
#include "ui/design/BgrColor.h"
#include "ui/design/ControlColors.h"
#include "ui/design/ControlDesign.h"
#include "ui/design/Fonts.h"
#include "ui/design/LabelFit.h"
#include "ui/design/TabOrder.h"
#include "ui/widgets/Announcer.h"
#include "ui/widgets/DigitLineEdit.h"
#include "ui/widgets/FilteredArea.h"
#include "ui/widgets/PushButton.h"
#include "ui/widgets/RefusalNotice.h"
#include "ui/windows/frmBrad.h"
#include "ui/windows/frmgokan.h"

#include <QApplication>
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct RowDesign {
    const char16_t* caption;  // lbkou(i)
    const char16_t* example;  // Label1(i)
    quint32 textColor;        // txtIn(i), 0x00BBGGRR
};
constexpr std::array<RowDesign, frmSetting::kRowCount> kRows{{
    {u"あなたが生まれた西暦", u"(ex.　４桁　1999)", 0xFF0000},
    {u"あなたが生まれた月日", u"(ex.　４桁　0930)", 0xFF00FF},
    {u"あなたの記念日", u"(ex.　８桁　19910812)", 0x0080FF},
    {u"あなたの血液型", u"(ex.　３桁　242)", 0xFF8080},
    {u"大切な人の記念日", u"(ex.　８桁　19981231)", 0x8080FF},
    {u"特別な日", u"(ex.　４桁　0216)", 0xFF80FF},
    {u"抽選日", u"(ex.　８桁　19990912)", 0x00C000},
    {u"好きな数字", u"(ex.　２桁　07)", 0x00C0C0},
}};

// Places of the rows, set at load; the places of the design are never used.
constexpr int kCaptionTop = 630;
constexpr int kFieldTop = 495;
constexpr int kRowPitch = 500;
constexpr int kCaptionLeft = 450;
constexpr int kCaptionWidth = 1900;
constexpr int kCaptionHeight = 225;
constexpr int kFieldLeft = 2560;
constexpr int kFieldWidth = 1230;
constexpr int kFieldHeight = 420;
constexpr int kExampleLeft = 4020;

// Said, with nothing shown, when Complete or Save has done its work.
constexpr char16_t kAppliedWord[] = u"設定を反映しました";
constexpr char16_t kSavedWord[] = u"保存しました";

constexpr double kWindowFontPt = 9.75;
constexpr double kCaptionFontPt = 9.0;
constexpr double kFieldFontPt = 12.0;
constexpr int kEtchRight = 6400;

struct ButtonDesign {
    const char16_t* name;
    const char16_t* caption;
    int left;
    int top;
    int width;
    int height;
};
constexpr ButtonDesign kBloodTypeButton{u"Command1", u"参照", 5460, 2025, 675, 360};
constexpr ButtonDesign kCompleteButton{u"comsetting", u"設定完了", 930, 4700, 1230, 450};
constexpr ButtonDesign kEraTableButton{u"comSanshou", u"西暦参照", 2560, 4700, 1230, 450};
constexpr ButtonDesign kCloseButton{u"comClose", u"閉じる", 4160, 4700, 1230, 450};

QPushButton* makeButton(QWidget* parent, const ButtonDesign& design)
{
    auto* button = new PushButton(QString::fromUtf16(design.caption), parent);
    button->setObjectName(QString::fromUtf16(design.name));
    button->setGeometry(twipsRect(design.left, design.top, design.width, design.height));
    return button;
}

// "「<title>」を開きます": what a reference button opens.
QString opensDescription(const char16_t* title)
{
    return QStringLiteral(u"「") + QString::fromUtf16(title) + QStringLiteral(u"」を開きます");
}

// One pixel of the etched rule under the menu bar.
void makeRuleLine(QWidget* parent, const char16_t* name, int x1, int y, int x2, quint32 color)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QString::fromUtf16(name));
    line->setGeometry(twipsToPx(x1), twipsToPx(y), twipsToPx(x2) - twipsToPx(x1) + 1, 1);
    setBackColor(line, color);
}

}  // namespace

frmSetting::frmSetting(const AppServices& services, QWidget* parent)
    : FixedDialog(Frame{u"frmSetting", u"設定", kWindowFontPt, MinimizeBox::With, QSize()}, parent),
      m_services(services)
{
    buildMenu();
    buildControls();
    onLoad();
}

frmSetting::~frmSetting() = default;

void frmSetting::buildMenu()
{
    m_menuBar = new QMenuBar(this);
    QMenu* file = m_menuBar->addMenu(QStringLiteral(u"ファイル(&F)"));
    file->setObjectName(QStringLiteral("mnu2_file"));
    file->menuAction()->setObjectName(QStringLiteral("mnu2_file"));
    QAction* save = file->addAction(QStringLiteral(u"設定保存(&S)"));
    save->setObjectName(QStringLiteral("mnu2_save"));
    connect(save, &QAction::triggered, this, &frmSetting::onSaveTriggered);
    QAction* set = file->addAction(QStringLiteral(u"設定完了(&G)"));
    set->setObjectName(QStringLiteral("mnu2_Set"));
    connect(set, &QAction::triggered, this, &frmSetting::onCompleteClicked);
    QAction* separator = file->addSeparator();
    separator->setObjectName(QStringLiteral("mnu2_ba"));
    QAction* close = file->addAction(QStringLiteral(u"閉じる(&X)"));
    close->setObjectName(QStringLiteral("mnu2_close"));
    connect(close, &QAction::triggered, this, &frmSetting::onCloseClicked);
}

void frmSetting::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setMenuBar(m_menuBar);
    m_client = new FilteredArea(this);
    m_announcer = new Announcer(m_client, Announcer::Tree::Apart);
    m_announcer->setObjectName(QStringLiteral("announcer"));
    m_refusals = std::make_unique<RefusalNotice>(m_services.toolkit, m_services.clock, *m_announcer);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(twipsSize(kClientWidthTwips, kClientHeightTwips));
    layout->addWidget(m_client);

    makeRuleLine(m_client, u"Line1(1)", 0, 0, kEtchRight, kEtchDark);
    makeRuleLine(m_client, u"Line1(0)", 15, 15, kEtchRight, kEtchLight);

    auto* lbpro = new QLabel(QStringLiteral(u"あなたのプロフィールと思い入れを記入してください"), m_client);
    lbpro->setObjectName(QStringLiteral("lbpro"));
    lbpro->setFont(gothicFont(kWindowFontPt, true));
    lbpro->move(twipsToPx(240), twipsToPx(180));
    lbpro->adjustSize();
    // Readers give a window's description when it gets the focus back; the intro
    // says what the window is for.
    setAccessibleDescription(lbpro->text());

    for (int i = 0; i < kRowCount; ++i) {
        const RowDesign& row = kRows[static_cast<std::size_t>(i)];
        const QString caption = QString::fromUtf16(row.caption);
        auto* lbkou = new QLabel(caption, m_client);
        lbkou->setObjectName(indexedName(u"lbkou", i));
        lbkou->setAlignment(Qt::AlignRight | Qt::AlignTop);
        lbkou->setFont(gothicFont(kCaptionFontPt));
        m_fieldCaptions[static_cast<std::size_t>(i)] = lbkou;

        auto* field = new DigitLineEdit(m_client);
        field->setObjectName(indexedName(u"txtIn", i));
        field->setAccessibleName(caption);
        // The example beside the field is what a reader gives as its description.
        field->setAccessibleDescription(QString::fromUtf16(row.example));
        field->setAlignment(Qt::AlignRight);
        field->setFont(serifFont(kFieldFontPt, true));
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, colorFromBgr(row.textColor));
        field->setPalette(palette);
        field->setInputLimit(static_cast<int>(ProfileFormat::kMaxValueLength));
        connect(field, &DigitLineEdit::nextFieldRequested, this, [this, i] { onNextFieldRequested(i); });
        connect(field, &DigitLineEdit::inputRefused, this, [this](DigitLineEdit::Refusal why) { m_refusals->refused(why); });
        lbkou->setBuddy(field);
        m_fields[static_cast<std::size_t>(i)] = field;

        auto* example = new QLabel(QString::fromUtf16(row.example), m_client);
        example->setObjectName(indexedName(u"Label1", i));
        // Already the field's description: read beside its field, not eight in a row.
        FilteredArea::leaveOut(example);
        m_fieldExamples[static_cast<std::size_t>(i)] = example;
    }

    m_bloodTypeButton = makeButton(m_client, kBloodTypeButton);
    m_completeButton = makeButton(m_client, kCompleteButton);
    m_eraTableButton = makeButton(m_client, kEraTableButton);
    m_closeButton = makeButton(m_client, kCloseButton);
    // What the two reference buttons open, for screen readers.
    m_bloodTypeButton->setAccessibleDescription(opensDescription(frmBrad::kTitle));
    m_eraTableButton->setAccessibleDescription(opensDescription(frmgokan::kTitle));
    connect(m_bloodTypeButton, &QPushButton::clicked, this, &frmSetting::onBloodTypeClicked);
    connect(m_completeButton, &QPushButton::clicked, this, &frmSetting::onCompleteClicked);
    connect(m_eraTableButton, &QPushButton::clicked, this, &frmSetting::onEraTableClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &frmSetting::onCloseClicked);

    std::vector<QWidget*> order(m_fields.begin(), m_fields.end());
    order.insert(order.end(), {m_completeButton, m_eraTableButton, m_closeButton, m_bloodTypeButton});
    setTabChain(order);
}

void frmSetting::onLoad()
{
    m_services.toolkit.centreWindow(*this);

    setBackColor(m_client, m_services.modMain.Back_Color);
    setBackColor(this, m_services.modMain.Back_Color);

    const ProfileTexts& values = m_services.modMain.Prof_Data;
    for (int i = 0; i < kRowCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_fieldCaptions[k]->setGeometry(twipsRect(kCaptionLeft, kCaptionTop + kRowPitch * i, kCaptionWidth, kCaptionHeight));
        m_fields[k]->setGeometry(twipsRect(kFieldLeft, kFieldTop + kRowPitch * i, kFieldWidth, kFieldHeight));
        // Whatever start-up read is shown whole, so that a save writes it back whole.
        m_fields[k]->setTextUncut(values[k]);
        m_fieldExamples[k]->move(twipsToPx(kExampleLeft), twipsToPx(kCaptionTop + kRowPitch * i));
        fitLabelToRoom(*m_fieldExamples[k]);
    }

    m_fields[0]->setFocus(Qt::OtherFocusReason);
    m_fields[0]->selectAll();
}

bool frmSetting::event(QEvent* event)
{
    const bool handled = FixedDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        onActivated();
    return handled;
}


void frmSetting::onActivated()
{
    // Windows can hand the activation back while the look-up window is still up
    // (it goes before exec() returns); the field is chosen once that window is gone,
    // by returnFromLookUp(), or the focus would come back to it unselected.
    QWidget* modal = QApplication::activeModalWidget();
    if (!m_services.modMain.Brad_Flag || (modal != nullptr && modal != this))
        return;
    m_fields[kBloodFieldIndex]->setFocus(Qt::OtherFocusReason);
    m_services.modMain.Brad_Flag = false;
}

ProfileTexts frmSetting::fieldTexts() const
{
    ProfileTexts texts;
    for (std::size_t k = 0; k < texts.size(); ++k)
        texts[k] = m_fields[k]->text();
    return texts;
}

void frmSetting::onNextFieldRequested(int index)
{
    m_fields[static_cast<std::size_t>((index + 1) % kRowCount)]->setFocus(Qt::OtherFocusReason);
}

void frmSetting::onCompleteClicked()
{
    ApplyProfile(m_services.modMain, fieldTexts());
    m_announcer->announce(QString::fromUtf16(kAppliedWord));
}

void frmSetting::onSaveTriggered()
{
    // The save gives the event loop no turn until the file is written: a second Save,
    // a Close, a look-up window or a key chosen meanwhile runs after it, never inside
    // it, where it could close the window under the save or change the values that
    // the save is about to apply.
    const SaveResult result = SaveProfile(m_services.modMain, fieldTexts());
    if (result.ok) {
        m_announcer->announce(QString::fromUtf16(kSavedWord));
        return;
    }
    // Unlike Complete, a save that did not reach the disk must not pass unnoticed.
    // A value the file cannot carry is named by its field's caption, as the window shows it.
    const bool namesAField = result.failure == SaveFailure::ValueNotWritable && result.unwritable.field >= 0
                             && result.unwritable.field < kRowCount;
    const QString caption = namesAField ? m_fieldCaptions[static_cast<std::size_t>(result.unwritable.field)]->text() : QString();
    m_services.toolkit.messageBox(this, saveFailureText(result, caption), QStringLiteral(u"設定保存"), Toolkit::BoxIcon::Warning,
                                  QString());
}

void frmSetting::onBloodTypeClicked()
{
    lookUp(new frmBrad(m_services, m_fields[kBloodFieldIndex], this));
}

void frmSetting::onEraTableClicked()
{
    lookUp(new frmgokan(m_services, this));
}

void frmSetting::lookUp(QDialog* window)
{
    // The look-up window is this window's child: deleted while it is up, this window
    // takes it along, and the pointers tell.
    const QPointer<frmSetting> alive(this);
    const QPointer<QDialog> lookUpWindow(window);
    lookUpWindow->exec();
    delete lookUpWindow;
    if (alive)
        returnFromLookUp();
}

void frmSetting::returnFromLookUp()
{
    // Not every platform hands the activation back to the window beneath when a modal
    // window closes, and Windows may have handed it back already while that window was
    // still up; asking for it, or running the rule now, makes it run either way.
    if (isActiveWindow())
        onActivated();
    else
        activateWindow();
}

void frmSetting::onCloseClicked()
{
    reject();
}
