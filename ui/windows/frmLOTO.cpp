#include "ui/windows/frmLOTO.h"

#include "history/HistoryStore.h"
#include "predict/RunHold.h"
#include "profile/ModMain.h"
#include "tables/RunCues.h"
#include "tables/WinningGuide.h"
#include "toolkit/RunHistory.h"
#include "toolkit/Toolkit.h"
#include "toolkit/Twips.h"
#include "ui/design/ApplicationIcon.h"
#include "ui/design/BgrColor.h"
#include "ui/design/ControlColors.h"
#include "ui/design/ControlDesign.h"
#include "ui/design/Fonts.h"
#include "ui/design/TabOrder.h"
#include "ui/accessible/SpokenName.h"
#include "ui/widgets/Announcer.h"
#include "ui/widgets/DiscGrid.h"
#include "ui/widgets/DiscLabel.h"
#include "ui/widgets/DiscShape.h"
#include "ui/widgets/FilteredArea.h"
#include "ui/widgets/LogoLabel.h"
#include "ui/widgets/OptionTabStop.h"
#include "ui/widgets/PushButton.h"
#include "ui/widgets/SelectableLabel.h"
#include "ui/windows/frmHistory.h"
#include "ui/windows/frmSetting.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <utility>
#include <vector>

namespace {

constexpr char16_t kCaption[] = u"ぽるかな　－SORUVEKA当選番号予想ソフト－";

constexpr Place kLine1Dark{15, 0, 8430 - 15 + kTwipsPerPixel, kTwipsPerPixel};   // Line1(1)
constexpr Place kLine1Light{15, 15, 8430 - 15 + kTwipsPerPixel, kTwipsPerPixel}; // Line1(0)

constexpr double kHeadingPt = 12.0;
constexpr double kRowNamePt = 9.75;
constexpr double kResultPt = 14.25;
constexpr double kLuckyPt = 20.25;
constexpr double kButtonPt = 12.0;
constexpr double kDiscNumberPt = 12.0;

constexpr int kRouletteHeadingLeft = 300, kRouletteHeadingTop = 210;
constexpr int kResultsHeadingLeft = 5370, kResultsHeadingTop = 210;
constexpr std::array<int, 3> kRowNameTop{810, 1395, 1980};
constexpr int kRowNameLeft = 4995;
constexpr std::array<Place, 3> kResultPlace{{{5460, 660, 2700, 480}, {5460, 1260, 2700, 465}, {5460, 1875, 2700, 450}}};
constexpr int kLuckyCaptionLeft = 5100, kLuckyCaptionTop = 2670;
constexpr Place kLuckyNumberBoxPlace{7515, 2565, 660, 540};
constexpr Place kLogoPlace{5595, 2925, 3000, 1500};

constexpr Place kStartButtonPlace{525, 4455, 1260, 1260};
constexpr Place kStopButtonPlace{525, 5940, 1260, 1260};
constexpr Place kSettingsButtonPlace{2010, 5955, 1260, 1260};
constexpr Place kModeGroupPlace{2010, 4425, 1260, 1260};
constexpr std::array<OptionDesign, 2> kModeOptions{{{u"全自動", {200, 255, 975, 420}}, {u"手　動", {195, 750, 975, 420}}}};
constexpr int kModeAtStart = 1;

constexpr std::array<Place, kWeightGroups> kWeightGroupPlace{
    {{3960, 4365, 2140, 1395}, {6240, 4365, 2140, 1395}, {3960, 5835, 2140, 1395}, {6240, 5835, 2140, 1395}}};
constexpr std::array<const char16_t*, kWeightGroups> kWeightGroupCaption{u"ウエイト１", u"ウエイト２", u"ウエイト３", u"ウエイト４"};
constexpr std::array<std::array<OptionDesign, kWeightOptions>, kWeightGroups> kWeightOptionDesigns{{
    {{{u"生まれた西暦", {200, 330, 1440, 255}}, {u"生まれた月日", {200, 630, 1440, 255}}, {u"あなたの記念日", {200, 930, 1635, 255}}}},
    {{{u"生まれた西暦", {200, 330, 1425, 255}}, {u"生まれた月日", {200, 630, 1470, 255}}, {u"大切な人の記念日", {210, 930, 1815, 255}}}},
    {{{u"生まれた西暦", {200, 330, 1530, 255}}, {u"特別な日", {200, 630, 1215, 255}}, {u"血液型", {200, 930, 915, 255}}}},
    {{{u"抽選日", {200, 330, 930, 255}}, {u"血液型", {200, 630, 975, 255}}, {u"好きな数字", {200, 930, 1230, 255}}}},
}};
constexpr WeightChoices kWeightsAtStart{0, 1, 1, 0};

// Access key first, then the half-width kana that the same key types in kana input.
constexpr char16_t kFileMenuText[] = u"ファイル(&Fﾊ)";
constexpr char16_t kHistoryFaultTitle[] = u"履歴";
constexpr char16_t kHistoryText[] = u"履歴(&Hｸ)";
constexpr char16_t kExitText[] = u"終了(&Xｻ)";
constexpr char16_t kWinningGuideText[] = u"宝くじ当選番号案内(&Lﾘ)";


QString fromUtf16(const char16_t* chars) { return QString::fromUtf16(chars); }


// A label that sizes itself to its caption and draws no background.
QLabel* captionLabel(QWidget* parent, const QString& name, const QString& caption, const QFont& font, int left, int top)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->adjustSize();
    label->move(twipsToPx(left), twipsToPx(top));
    return label;
}

SelectableLabel* boxLabel(QWidget* parent, const QString& name, const QString& caption, const QFont& font,
                          const Place& place, quint32 textColor)
{
    auto* label = new SelectableLabel(parent);
    label->setObjectName(name);
    label->setShownText(caption);
    label->setFont(font);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setAlignment(Qt::AlignCenter);
    // A Tab stop after the window's controls, so that a keyboard user reaches the
    // results and a screen reader reads them with their captions.
    label->setFocusPolicy(Qt::StrongFocus);
    setBackColor(label, frmLOTO::kResultBackColor);
    setTextColor(label, textColor);
    placeAt(label, place);
    return label;
}

}  // namespace

frmLOTO::frmLOTO(const AppServices& services, QWidget* parent, RouletteRun::Drive drive)
    : QMainWindow(parent,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_services(services)
{
    setObjectName(QStringLiteral(u"frmLOTO"));
    setWindowTitle(fromUtf16(kCaption));
    setWindowIcon(applicationIcon());
    setBackColor(this, ModMain::kDefaultBackColor);

    m_client = new FilteredArea(this);
    m_client->setObjectName(QStringLiteral(u"client"));
    m_client->setFixedSize(twipsSize(kClientWidth, kClientHeight));
    setBackColor(m_client, ModMain::kDefaultBackColor);
    setCentralWidget(m_client);

    buildUpperHalf(m_client);
    buildLowerHalf(m_client);
    buildMenu();
    buildTabOrder();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();

    m_run = std::make_unique<RouletteRun>(*this, m_services.clock, m_services.random,
                                          [this] { return m_services.modMain.Prof_Data; }, drive);
    connect(m_run.get(), &RouletteRun::finished, this, &frmLOTO::restoreFocusAfterRun);
    connect(m_run.get(), &RouletteRun::stateChanged, this, &frmLOTO::cueRunPhase);
    connect(m_run.get(), &RouletteRun::finished, this, &frmLOTO::keepFinishedRun);
    onLoad();
    m_settingsButton->setFocus(Qt::OtherFocusReason);
}

frmLOTO::~frmLOTO()
{
    m_run->abort();
    // A run that finished just before the window went is kept all the same; there is
    // no window left to tell of a fault.
    saveFinishedRun(FaultTelling::Silent);
}

void frmLOTO::buildUpperHalf(QWidget* client)
{
    auto* dark = new QWidget(client);
    dark->setObjectName(QStringLiteral(u"Line1(1)"));
    setBackColor(dark, kEtchDark);
    placeAt(dark, kLine1Dark);
    auto* light = new QWidget(client);
    light->setObjectName(QStringLiteral(u"Line1(0)"));
    setBackColor(light, kEtchLight);
    placeAt(light, kLine1Light);

    captionLabel(client, QStringLiteral(u"Label7"), QStringLiteral(u"抽選予想ルーレット"), gothicFont(kHeadingPt, true),
                 kRouletteHeadingLeft, kRouletteHeadingTop);

    // The numbers first, then the discs, which draw them. Only the discs ever
    // change; above the numbers, a changed disc has fewer controls over it for Qt
    // to look through when it paints a frame.
    for (int i = 0; i < kDiscCount; ++i) {
        auto* label = new DiscLabel(DiscGrid::caption(i), client);
        label->setObjectName(indexedName(u"lbNo", i));
        label->setFont(gothicFont(kDiscNumberPt, true));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The disc already tells its number to screen readers.
        FilteredArea::leaveOut(label);
        m_discLabels[static_cast<std::size_t>(i)] = label;
    }
    for (int i = 0; i < kDiscCount; ++i) {
        auto* disc = new DiscShape(client);
        disc->setObjectName(indexedName(u"shLOTO_No", i));
        disc->setLitColor(kRed);
        disc->setBorderColor(kBlue);
        disc->setBorderWidth(kDiscBorderWidth);
        disc->setFillColor(kBlue);
        disc->setFillStyle(FillStyle::Transparent);
        disc->setBorderStyle(BorderStyle::Solid);
        disc->setAccessibleName(QString::number(i + 1));
        // Nothing but the client area's plain colour lies under a disc.
        disc->setGround(DiscShape::Ground::PlainWindow);
        disc->setCaption(m_discLabels[static_cast<std::size_t>(i)]);
        m_discs[static_cast<std::size_t>(i)] = disc;
    }

    captionLabel(client, QStringLiteral(u"Label1"), QStringLiteral(u"抽選予想番号"), gothicFont(kHeadingPt, true),
                 kResultsHeadingLeft, kResultsHeadingTop);
    const std::array<QString, 3> rowNames{QStringLiteral(u"１組"), QStringLiteral(u"２組"), QStringLiteral(u"３組")};
    std::array<QLabel*, kResultBoxes>& rowLabels = m_resultCaptions;
    for (int i = 0; i < 3; ++i)
        rowLabels[static_cast<std::size_t>(i)] =
            captionLabel(client, QStringLiteral(u"Label%1").arg(i + 2), rowNames[static_cast<std::size_t>(i)],
                         gothicFont(kRowNamePt), kRowNameLeft, kRowNameTop[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kResultBoxes; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_resultBoxes[k] = boxLabel(client, indexedName(u"lbansbox", i), resultStartText(i),
                                 serifFont(kResultPt, true, true), kResultPlace[k], kResultTextColor[k]);
        // The buddy is what a screen reader gives as the box's labelled-by relation.
        rowLabels[k]->setBuddy(m_resultBoxes[k]);
    }
    m_luckyCaption = captionLabel(client, QStringLiteral(u"Label5"), QStringLiteral(u"本日のラッキー数字"),
                                  gothicFont(kHeadingPt, true), kLuckyCaptionLeft, kLuckyCaptionTop);
    m_luckyNumberBox = boxLabel(client, QStringLiteral(u"Label6"), QString::fromUtf16(kLuckyStartText),
                                serifFont(kLuckyPt, true), kLuckyNumberBoxPlace, kLuckyTextColor);
    m_luckyCaption->setBuddy(m_luckyNumberBox);

    m_announcer = new Announcer(client);
    m_announcer->setObjectName(QStringLiteral(u"announcer"));

    m_logo = new LogoLabel(colorFromBgr(ModMain::kDefaultBackColor), client);
    m_logo->setObjectName(QStringLiteral(u"Image1"));
    m_logo->setAccessibleName(QStringLiteral(u"SORUVEKA"));
    placeAt(m_logo, kLogoPlace);
}

void frmLOTO::buildLowerHalf(QWidget* client)
{
    auto button = [client](const QString& name, const QString& caption, const QFont& font, const Place& place) {
        auto* b = new PushButton(caption, client);
        b->setObjectName(name);
        b->setFont(font);
        b->setAccessibleName(caption);
        placeAt(b, place);
        return b;
    };
    m_startButton = button(QStringLiteral(u"comStart"), QStringLiteral(u"Start"), serifFont(kButtonPt, true), kStartButtonPlace);
    m_stopButton = button(QStringLiteral(u"comStop"), QStringLiteral(u"Stop"), serifFont(kButtonPt, true), kStopButtonPlace);

    auto option = [](QWidget* frame, const QString& name, const OptionDesign& design) {
        auto* o = new QRadioButton(fromUtf16(design.caption), frame);
        o->setObjectName(name);
        o->setAccessibleName(spokenName(fromUtf16(design.caption)));
        placeAt(o, design.place);
        return o;
    };

    m_modeGroup = new QGroupBox(QStringLiteral(u"操作方法"), client);
    m_modeGroup->setObjectName(QStringLiteral(u"Frame1"));
    m_modeGroup->setAccessibleName(m_modeGroup->title());
    placeAt(m_modeGroup, kModeGroupPlace);
    m_modeButtonGroup = new QButtonGroup(this);
    m_modeButtonGroup->setObjectName(QStringLiteral(u"Option2"));
    for (int i = 0; i < 2; ++i) {
        auto* o = option(m_modeGroup, indexedName(u"Option2", i), kModeOptions[static_cast<std::size_t>(i)]);
        m_modeOptions[static_cast<std::size_t>(i)] = o;
        m_modeButtonGroup->addButton(o, i);
    }
    m_modeOptions[kModeAtStart]->setChecked(true);

    m_settingsButton =
        button(QStringLiteral(u"comSet"), QStringLiteral(u"設定"), gothicFont(kButtonPt, true), kSettingsButtonPlace);

    for (int g = 0; g < kWeightGroups; ++g) {
        const auto gk = static_cast<std::size_t>(g);
        auto* frame = new QGroupBox(fromUtf16(kWeightGroupCaption[gk]), client);
        frame->setObjectName(indexedName(u"frWeit", g));
        frame->setAccessibleName(frame->title());
        placeAt(frame, kWeightGroupPlace[gk]);
        m_weightGroups[gk] = frame;
        auto* group = new QButtonGroup(this);
        group->setObjectName(QStringLiteral(u"opWeit%1").arg(g + 1));
        m_weightButtonGroups[gk] = group;
        for (int i = 0; i < kWeightOptions; ++i) {
            const QString name = QStringLiteral(u"opWeit%1(%2)").arg(g + 1).arg(i);
            auto* o = option(frame, name, kWeightOptionDesigns[gk][static_cast<std::size_t>(i)]);
            m_weightOptions[gk][static_cast<std::size_t>(i)] = o;
            group->addButton(o, i);
        }
        m_weightOptions[gk][static_cast<std::size_t>(kWeightsAtStart[gk])]->setChecked(true);
    }

    for (QButtonGroup* group : std::array<QButtonGroup*, kWeightGroups + 1>{
             m_weightButtonGroups[0], m_weightButtonGroups[1], m_weightButtonGroups[2], m_weightButtonGroups[3],
             m_modeButtonGroup})
        OptionTabStop::follow(group);

    connect(m_startButton, &QPushButton::clicked, this, &frmLOTO::onStartClicked);
    connect(m_stopButton, &QPushButton::clicked, this, &frmLOTO::onStopClicked);
    connect(m_settingsButton, &QPushButton::clicked, this, &frmLOTO::onSettingsClicked);
}

void frmLOTO::buildMenu()
{
    m_fileMenu = menuBar()->addMenu(fromUtf16(kFileMenuText));
    m_fileMenu->setObjectName(QStringLiteral(u"mnu_file"));
    m_fileMenu->menuAction()->setObjectName(QStringLiteral(u"mnu_file"));
    m_historyAction = m_fileMenu->addAction(fromUtf16(kHistoryText));
    m_historyAction->setObjectName(QStringLiteral(u"mnu_History"));
    m_historyAction->setEnabled(m_services.history != nullptr);
    m_exitAction = m_fileMenu->addAction(fromUtf16(kExitText));
    m_exitAction->setObjectName(QStringLiteral(u"mnu_End"));
    m_winningGuideAction = menuBar()->addAction(fromUtf16(kWinningGuideText));
    m_winningGuideAction->setObjectName(QStringLiteral(u"mnu_Loto"));
    connect(m_historyAction, &QAction::triggered, this, &frmLOTO::onHistoryTriggered);
    connect(m_exitAction, &QAction::triggered, this, &frmLOTO::onExitTriggered);
    connect(m_winningGuideAction, &QAction::triggered, this, &frmLOTO::onWinningGuideTriggered);
}

void frmLOTO::buildTabOrder()
{
    std::vector<QWidget*> order{m_settingsButton, m_startButton};
    for (const auto& group : m_weightOptions)
        order.insert(order.end(), group.begin(), group.end());
    order.push_back(m_stopButton);
    order.insert(order.end(), m_modeOptions.begin(), m_modeOptions.end());
    order.insert(order.end(), m_resultBoxes.begin(), m_resultBoxes.end());
    order.push_back(m_luckyNumberBox);
    setTabChain(order);
}

void frmLOTO::onLoad()
{
    ModMain& shared = m_services.modMain;
    shared.Back_Color = bgrFromColor(palette().color(QPalette::Window));
    m_services.toolkit.centreWindow(*this);
    for (QGroupBox* frame : m_weightGroups)
        setBackColor(frame, shared.Back_Color);
    for (int i = 0; i < kWeightOptions; ++i)
        for (auto& group : m_weightOptions)
            setBackColor(group[static_cast<std::size_t>(i)], shared.Back_Color, BackFill::ThroughParent);
    setBackColor(m_modeGroup, shared.Back_Color);
    for (QRadioButton* o : m_modeOptions)
        setBackColor(o, shared.Back_Color, BackFill::ThroughParent);
    for (int i = 0; i < kDiscCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const QRect d = DiscGrid::discTwips(i);
        m_discs[k]->setGeometry(twipsRect(d.left(), d.top(), d.width(), d.height()));
        const QRect l = DiscGrid::labelTwips(i);
        m_discLabels[k]->setGeometry(twipsRect(l.left(), l.top(), l.width(), l.height()));
        m_discLabels[k]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    shared.Brad_Flag = false;
}

void frmLOTO::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_historyPrepareAsked || m_services.history == nullptr)
        return;
    m_historyPrepareAsked = true;
    QTimer::singleShot(kHistoryPrepareDelayMs, this, &frmLOTO::prepareHistory);
}

void frmLOTO::prepareHistory()
{
    if (m_run->isRunning()) {
        QTimer::singleShot(kHistoryPrepareDelayMs, this, &frmLOTO::prepareHistory);
        return;
    }
    m_services.history->prepare();
}

void frmLOTO::closeEvent(QCloseEvent* event)
{
    // The run stops before the window goes, and never touches it again.
    m_run->abort();
    QMainWindow::closeEvent(event);
}

void frmLOTO::onStartClicked()
{
    if (m_run->isRunning())
        return;
    m_runMode = isFullyAutomatic() ? RunMode::FullyAutomatic : RunMode::Manual;
    m_runWeights = weights();
    m_focusBeforeRun = focusWidget();
    m_stopTookFocus = false;
    m_run->start();
    if (m_run->isRunning())
        m_announcer->announce(RunCues::started(isFullyAutomatic() ? RunCues::Mode::FullyAutomatic : RunCues::Mode::Manual));
}

void frmLOTO::cueRunPhase(RouletteRun::State state)
{
    // A manual flash phase waits for Stop, unless a Stop pressed before it began
    // ends it at once (that Stop was cued when pressed).
    if (state == RouletteRun::State::Flash && !isFullyAutomatic() && !m_run->isStopFlagSet())
        m_announcer->announce(RunCues::awaitingStop(m_run->currentSet()));
}

bool frmLOTO::focusIsLost() const
{
    const QWidget* focus = focusWidget();
    return focus == nullptr || !focus->isEnabled();
}

void frmLOTO::giveFocusToStop()
{
    if (!focusIsLost())
        return;
    m_stopButton->setFocus(Qt::OtherFocusReason);
    m_stopTookFocus = true;
}

void frmLOTO::restoreFocusAfterRun()
{
    tellDiscStates();
    const bool onStopByRun = m_stopTookFocus && focusWidget() == m_stopButton;
    m_stopTookFocus = false;
    if (!focusIsLost() && !onStopByRun)
        return;
    QWidget* target = m_focusBeforeRun;
    if (target == nullptr || !target->isEnabled() || target->window() != this
        || target->focusPolicy() == Qt::NoFocus)
        target = m_startButton;
    target->setFocus(Qt::OtherFocusReason);
}

void frmLOTO::onStopClicked()
{
    // Between two sets nothing flashes: the press waits for the next set's flash,
    // which it ends at once. A press during a flash ends it within a cycle, and the
    // set's own announcement follows.
    if (m_run->state() == RouletteRun::State::Pause && m_run->currentSet() < RouletteRun::kSets)
        m_announcer->announce(RunCues::stopQueued());
    m_run->stop();
}

void frmLOTO::onSettingsClicked()
{
    // The settings window is this window's child: deleted while it is up, this
    // window takes it along, and the pointer tells.
    const QPointer<frmSetting> settings = new frmSetting(m_services, this);
    settings->exec();
    delete settings;
}

void frmLOTO::onHistoryTriggered()
{
    if (m_services.history == nullptr)
        return;
    // A run finished a moment ago is in the list.
    saveFinishedRun(FaultTelling::Tell);
    // A run stands still while the history is open, as behind the guide's box.
    const RunHold hold(*m_run);
    frmHistory dlg(m_services, this);
    dlg.exec();
}

void frmLOTO::keepFinishedRun()
{
    if (m_services.history == nullptr)
        return;
    KeptRun run;
    run.when = RunHistory::nowFrom(m_services.clock);
    run.mode = m_runMode;
    run.weights = m_runWeights;
    for (std::size_t i = 0; i < run.sets.size(); ++i)
        run.sets[i] = m_run->shownSets().at(i);
    run.luckyNumber = m_run->shownLuckyNumber();
    m_finishedRun = run;
    // Saved once the lucky number is on the screen, from the event loop: the run
    // has ended and its last frame is not held up by the file.
    QMetaObject::invokeMethod(this, [this] { saveFinishedRun(FaultTelling::Tell); }, Qt::QueuedConnection);
}

void frmLOTO::saveFinishedRun(FaultTelling telling)
{
    if (!m_finishedRun || m_services.history == nullptr)
        return;
    const KeptRun run = *m_finishedRun;
    m_finishedRun.reset();
    if (telling == FaultTelling::Tell)
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    const HistoryStatus status = m_services.history->store().keepRun(run);
    // The store says when a fault is new; one that persists is told once, not each run.
    if (telling == FaultTelling::Tell && status.report && status.fault.isFault())
        m_services.toolkit.messageBox(this, status.fault.message, fromUtf16(kHistoryFaultTitle),
                                      Toolkit::BoxIcon::Warning, QString());
}

void frmLOTO::onExitTriggered() { close(); }

void frmLOTO::onWinningGuideTriggered()
{
    const QString address = WinningGuide::address();
    const QPointer<frmLOTO> alive(this);
    {
        // A run stands still behind the box and goes on once it is closed.
        const RunHold hold(*m_run);
        m_services.toolkit.messageBox(this, WinningGuide::text(), WinningGuide::title(), Toolkit::BoxIcon::Information,
                                      WinningGuide::spokenNote());
    }
    // A window deleted while its box was up has nothing left to do.
    if (!alive)
        return;
    // The box has only OK, so every way of leaving it ends here.
    m_services.toolkit.clearClipboard();
    m_services.toolkit.setClipboardText(address);
}

QWidget* frmLOTO::controlWidget(Control control) const
{
    switch (control) {
    case Control::startButton: return m_startButton;
    case Control::stopButton: return m_stopButton;
    case Control::settingsButton: return m_settingsButton;
    case Control::weightGroup0: return m_weightGroups[0];
    case Control::weightGroup1: return m_weightGroups[1];
    case Control::weightGroup2: return m_weightGroups[2];
    case Control::weightGroup3: return m_weightGroups[3];
    case Control::modeGroup: return m_modeGroup;
    }
    return nullptr;
}

quint32 frmLOTO::discBorderColor(int disc) const { return m_discs.at(static_cast<std::size_t>(disc))->borderColor(); }

void frmLOTO::setDiscBorderColor(int disc, quint32 color)
{
    DiscShape* shape = m_discs.at(static_cast<std::size_t>(disc));
    // A run changes the discs thousands of times, faster than any reader can follow;
    // readers hear the net change when a set is shown.
    shape->setTelling(m_run && m_run->isRunning() ? DiscShape::Telling::Held : DiscShape::Telling::AtOnce);
    if (shape->borderColor() != color)
        markForFrame(shape);
    shape->setBorderColor(color);
}

void frmLOTO::tellDiscStates()
{
    for (DiscShape* disc : m_discs)
        disc->tellLitState();
}

void frmLOTO::announceResult(const QLabel* caption, const QString& text)
{
    m_announcer->announce(caption->text() + QChar(u'\u3000') + text.trimmed());
}

void frmLOTO::setDiscFillColor(int disc, quint32 color)
{
    DiscShape* shape = m_discs.at(static_cast<std::size_t>(disc));
    if (shape->fillColor() != color)
        markForFrame(shape);
    shape->setFillColor(color);
}

void frmLOTO::setDiscStyles(int disc, FillStyle fillStyle, BorderStyle borderStyle)
{
    DiscShape* shape = m_discs.at(static_cast<std::size_t>(disc));
    if (shape->fillStyle() != fillStyle || shape->borderStyle() != borderStyle)
        markForFrame(shape);
    shape->setFillStyle(fillStyle);
    shape->setBorderStyle(borderStyle);
}

// A control asked to repaint is marked for the next frame, as every control whose
// look a call of the run changes is; a changed control has asked Qt for a repaint
// already, and asking again costs nothing.
void frmLOTO::repaintDisc(int disc)
{
    DiscShape* shape = m_discs.at(static_cast<std::size_t>(disc));
    shape->update();
    markForFrame(shape);
}

void frmLOTO::markForFrame(const QWidget* control)
{
    m_frameRegion += QRect(control->mapTo(m_client, QPoint(0, 0)), control->size());
}

void frmLOTO::setResultText(int box, const QString& text)
{
    const auto k = static_cast<std::size_t>(box);
    // The resets at the start of a run are no results. Readers hear the set's
    // discs light before its numbers appear.
    const bool shown = m_run && m_run->state() == RouletteRun::State::Reveal;
    if (shown)
        tellDiscStates();
    m_resultBoxes.at(k)->setShownText(text);
    markForFrame(m_resultBoxes.at(k));
    if (shown)
        announceResult(m_resultCaptions.at(k), text);
}

void frmLOTO::repaintResult(int box)
{
    SelectableLabel* label = m_resultBoxes.at(static_cast<std::size_t>(box));
    label->update();
    markForFrame(label);
}

void frmLOTO::showFrame()
{
    // One repaint of the client area where controls were marked since the last
    // frame: one paint of each (the discs drawing their numbers) and one flush to
    // the screen, however many controls a step changed. The update request that
    // their marks posted comes after it and finds nothing left to paint.
    for (const QWidget* control : m_enabledLooks.settle())
        markForFrame(control);
    if (m_frameRegion.isEmpty())
        return;
    const QRegion region = std::exchange(m_frameRegion, QRegion());
    m_client->repaint(region);
}

void frmLOTO::setLuckyText(const QString& text)
{
    m_luckyNumberBox->setShownText(text);
    markForFrame(m_luckyNumberBox);
    // The run's end is said with the lucky number, so that neither cuts the other short.
    if (m_run && m_run->state() == RouletteRun::State::ShowLucky)
        m_announcer->announce(m_luckyCaption->text() + QChar(u'\u3000') + text.trimmed() + QChar(u'\u3000')
                              + RunCues::ended());
}

void frmLOTO::setControlEnabled(Control control, bool enabled)
{
    QWidget* widget = controlWidget(control);
    if (widget == nullptr)
        return;
    // Between two sets the run unlocks the controls and locks them again at once,
    // letting no event through: nobody can use them in between, and screen readers
    // would be told of each control, its options included, twice a set.
    if (enabled && m_run && m_run->state() == RouletteRun::State::Pause && m_run->currentSet() < RouletteRun::kSets)
        return;
    if (!enabled) {
        // Qt would hand the focus of a disabled control on to the next one in the Tab
        // order, which the run is about to disable too: a reader would hear each of
        // them. Without focus the window waits for Stop to take it.
        QWidget* focus = focusWidget();
        if (focus != nullptr && (focus == widget || widget->isAncestorOf(focus)))
            focus->clearFocus();
    }
    m_enabledLooks.setEnabled(widget, enabled);
    // A keyboard user stops each set with Space or Enter, without a Tab first.
    if (enabled && control == Control::stopButton && m_run && m_run->state() == RouletteRun::State::Flash)
        giveFocusToStop();
}

bool frmLOTO::isFullyAutomatic() const { return m_modeOptions[0]->isChecked(); }

WeightChoices frmLOTO::weights() const
{
    WeightChoices choices{};
    for (std::size_t g = 0; g < choices.size(); ++g)
        choices[g] = m_weightButtonGroups[g]->checkedId();
    return choices;
}
