#pragma once

#include "predict/RouletteBoard.h"
#include "predict/RouletteRun.h"
#include "toolkit/AppServices.h"
#include "ui/widgets/EnabledLooks.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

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

    explicit frmLOTO(const AppServices& services, QWidget* parent = nullptr,
                     RouletteRun::Drive drive = RouletteRun::Drive::Timer);
    ~frmLOTO() override;

    RouletteRun& run() { return *m_run; }
    // The flag that the Stop button sets and the run reads.
    bool Stop_Flag() const { return m_run->isStopFlagSet(); }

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

private:
    void buildUpperHalf(QWidget* client);
    void buildLowerHalf(QWidget* client);
    void buildMenu();
    void buildTabOrder();
    void Form_Load();

    void comStart_Click();
    void comStop_Click();
    void comSet_Click();
    void mnu_End_Click();
    void mnu_Loto_Click();

    QWidget* controlWidget(Control control) const;

    // Keyboard focus around a run: the run disables the focused control, a manual
    // flash phase hands the focus to Stop, and the run's end gives it back.
    bool focusIsLost() const;
    void giveFocusToStop();
    void restoreFocusAfterRun();

    // Screen readers during a run: the discs tell their lit state only when a set
    // is shown, and each set and the lucky number are announced as they appear.
    void tellDiscStates();
    void announceResult(const QLabel* caption, const QString& text);

    AppServices m_services;
    QWidget* m_client = nullptr;
    std::array<DiscShape*, kDiscCount> m_shLOTO_No{};
    std::array<DiscLabel*, kDiscCount> m_lbNo{};
    std::array<SelectableLabel*, kResultBoxes> m_lbansbox{};
    SelectableLabel* m_Label6 = nullptr;
    std::array<QLabel*, kResultBoxes> m_resultCaptions{};  // Label2 to Label4
    QLabel* m_Label5 = nullptr;
    Announcer* m_announcer = nullptr;
    QLabel* m_Image1 = nullptr;
    QPushButton* m_comStart = nullptr;
    QPushButton* m_comStop = nullptr;
    QPushButton* m_comSet = nullptr;
    QGroupBox* m_Frame1 = nullptr;
    std::array<QRadioButton*, 2> m_Option2{};
    QButtonGroup* m_Option2Group = nullptr;
    std::array<QGroupBox*, kWeightGroups> m_frWeit{};
    std::array<std::array<QRadioButton*, kWeightOptions>, kWeightGroups> m_opWeit{};
    std::array<QButtonGroup*, kWeightGroups> m_opWeitGroup{};
    QMenu* m_mnu_file = nullptr;
    QAction* m_mnu_End = nullptr;
    QAction* m_mnu_Loto = nullptr;
    // The run locks the controls again right after unlocking them between two
    // sets; they show the change only if it still holds at the next frame.
    EnabledLooks m_enabledLooks;
    QPointer<QWidget> m_focusBeforeRun;
    bool m_stopTookFocus = false;
    // Last, so that it goes first: the run plays on the widgets above.
    std::unique_ptr<RouletteRun> m_run;
};
