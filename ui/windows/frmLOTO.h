#pragma once

#include "history/KeptRun.h"
#include "predict/RouletteBoard.h"
#include "predict/RouletteRun.h"
#include "toolkit/AppServices.h"
#include "ui/widgets/EnabledLooks.h"

#include <QMainWindow>
#include <QPointer>
#include <QRegion>
#include <array>
#include <memory>
#include <optional>

class Announcer;
class DiscLabel;
class DiscShape;
class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class SelectableLabel;

// The main window: 31 number discs, three result boxes, the lucky number, the
// logo, four weight groups, the operating mode, Start/Stop/Settings and the menu.
// It is the board on which its roulette run plays; closing it ends the run and
// the program.
class frmLOTO : public QMainWindow, public RouletteBoard {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 8670;         // twips
    static constexpr int kClientHeight = 7485;
    static constexpr int kDiscBorderWidth = 3;        // pixels
    static constexpr quint32 kResultBackColor = 0xFFFFFF;
    static constexpr std::array<quint32, kResultBoxes> kResultTextColor{0xFF8080, 0x0080FF, 0xFF00FF};
    static constexpr quint32 kLuckyTextColor = 0x0000FF;
    // How long after the window shows the history is made ready, and tried again while
    // a run plays.
    static constexpr int kHistoryPrepareDelayMs = 300;

    explicit frmLOTO(const AppServices& services, QWidget* parent = nullptr,
                     RouletteRun::Drive drive = RouletteRun::Drive::Timer);
    ~frmLOTO() override;

    RouletteRun& run() { return *m_run; }
    // The flag that the Stop button sets and the run reads.
    bool isStopFlagSet() const { return m_run->isStopFlagSet(); }

    // RouletteBoard
    quint32 discBorderColor(int disc) const override;
    void setDiscBorderColor(int disc, quint32 color) override;
    void setDiscFillColor(int disc, quint32 color) override;
    void setDiscStyles(int disc, FillStyle fillStyle, BorderStyle borderStyle) override;
    void repaintDisc(int disc) override;
    void setResultText(int box, const QString& text) override;
    void repaintResult(int box) override;
    void showFrame() override;
    void setLuckyText(const QString& text) override;
    void setControlEnabled(Control control, bool enabled) override;
    bool isFullyAutomatic() const override;
    WeightChoices weights() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUpperHalf(QWidget* client);
    void buildLowerHalf(QWidget* client);
    void buildMenu();
    void buildTabOrder();
    void onLoad();

    void onStartClicked();
    void onStopClicked();
    void onSettingsClicked();
    void onHistoryTriggered();
    // Opens and checks the history once the window is up and no run plays, so that
    // neither start-up, a run's end nor the history window waits for it.
    void prepareHistory();
    void onExitTriggered();

    // Every run that ends with its lucky number shown is kept in the history, once
    // that number is on the screen; a run ended early (window closed, Exit) is not.
    // A fault of the file never stops a run: it is told once, after the run.
    enum class FaultTelling { Tell, Silent };
    void keepFinishedRun();
    void saveFinishedRun(FaultTelling telling);
    void onWinningGuideTriggered();

    QWidget* controlWidget(Control control) const;
    // Adds a control whose look changed to the region that the next frame paints.
    void markForFrame(const QWidget* control);

    // Keyboard focus around a run: the run disables the focused control, a manual
    // flash phase hands the focus to Stop, and the run's end gives it back.
    bool focusIsLost() const;
    void giveFocusToStop();
    void restoreFocusAfterRun();

    // Screen readers during a run: the discs tell their lit state only when a set
    // is shown, and each set and the lucky number are announced as they appear.
    void tellDiscStates();
    // The phases a sighted user sees on the discs, told in a word: the start in each
    // mode, a manual flash awaiting Stop, a Stop queued between sets, the end.
    void cueRunPhase(RouletteRun::State state);
    void announceResult(const QLabel* caption, const QString& text);

    // Member                   object name
    // m_client                 client
    // m_discs[i]               shLOTO_No(i), the disc of number i + 1
    // m_discLabels[i]          lbNo(i), the number that disc i draws
    // m_resultBoxes[k]         lbansbox(k)
    // m_resultCaptions[k]      Label2 to Label4
    // m_luckyNumberBox         Label6
    // m_luckyCaption           Label5
    // m_announcer              announcer
    // m_logo                   Image1
    // m_startButton            comStart
    // m_stopButton             comStop
    // m_settingsButton         comSet
    // m_modeGroup              Frame1
    // m_modeOptions[i]         Option2(i): fully automatic, manual
    // m_modeButtonGroup        Option2
    // m_weightGroups[g]        frWeit(g)
    // m_weightOptions[g][i]    opWeit<g + 1>(i)
    // m_weightButtonGroups[g]  opWeit<g + 1>
    // m_fileMenu               mnu_file
    // m_historyAction          mnu_History
    // m_exitAction             mnu_End
    // m_winningGuideAction     mnu_Loto
    AppServices m_services;
    QWidget* m_client = nullptr;
    std::array<DiscShape*, kDiscCount> m_discs{};
    std::array<DiscLabel*, kDiscCount> m_discLabels{};
    std::array<SelectableLabel*, kResultBoxes> m_resultBoxes{};
    SelectableLabel* m_luckyNumberBox = nullptr;
    std::array<QLabel*, kResultBoxes> m_resultCaptions{};
    QLabel* m_luckyCaption = nullptr;
    Announcer* m_announcer = nullptr;
    QLabel* m_logo = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QGroupBox* m_modeGroup = nullptr;
    std::array<QRadioButton*, 2> m_modeOptions{};
    QButtonGroup* m_modeButtonGroup = nullptr;
    std::array<QGroupBox*, kWeightGroups> m_weightGroups{};
    std::array<std::array<QRadioButton*, kWeightOptions>, kWeightGroups> m_weightOptions{};
    std::array<QButtonGroup*, kWeightGroups> m_weightButtonGroups{};
    QMenu* m_fileMenu = nullptr;
    QAction* m_historyAction = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_winningGuideAction = nullptr;
    // The controls the run locks and unlocks show their state in the run's frames.
    EnabledLooks m_enabledLooks;
    // Where the next frame paints, in the client area's coordinates.
    QRegion m_frameRegion;
    QPointer<QWidget> m_focusBeforeRun;
    bool m_stopTookFocus = false;
    // The mode and weights a run started with, and a finished run not yet saved.
    RunMode m_runMode = RunMode::FullyAutomatic;
    WeightChoices m_runWeights{};
    std::optional<KeptRun> m_finishedRun;
    bool m_historyPrepareAsked = false;
    // The run plays on this window's widgets. They outlive it whatever the order of
    // the members, as Qt deletes child widgets only after every member is gone; the
    // destructor stops the run first, so that it never touches the window again.
    std::unique_ptr<RouletteRun> m_run;
};
