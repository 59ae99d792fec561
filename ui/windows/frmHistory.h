#pragma once

#include "history/Draw.h"
#include "history/HistoryFault.h"
#include "toolkit/AppServices.h"

#include <QDialog>
#include <optional>

class Announcer;
class DrawListModel;
class HistoryStore;
class HistoryTableModel;
class NumberChart;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The history of kept runs (履歴): the runs newest first, each checked against the
// draw that decides it; the entered draws, to add, change, delete or import; and how
// often each number came up. Every command has a button with an access key; the run
// table also takes Ctrl+C (copy the selected rows) and Delete (remove them, asked
// first). Outcomes of a check or an export are announced to screen readers.
class frmHistory : public QDialog {
    Q_OBJECT
public:
    static constexpr char16_t kTitle[] = u"履歴";
    static constexpr double kWindowFontPt = 9.75;

    explicit frmHistory(const AppServices& services, QWidget* parent = nullptr);
    ~frmHistory() override;

    HistoryTableModel& runModel() const { return *m_runModel; }
    DrawListModel& drawModel() const { return *m_drawModel; }
    NumberChart& chart() const { return *m_chart; }
    // The outcome of the last command, as it was announced.
    QString outcomeText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildRunPart();
    void buildDrawPart();
    void onLoad();

    void onCopyRuns();
    void onDeleteRunsClicked();
    void onClearRunsClicked();
    void onExportClicked();
    void onCheckClicked();
    void onChangeDrawClicked();
    void onDeleteDrawClicked();
    void onImportClicked();
    void onDrawChosen();

    // The draw the two fields describe; none (the reason told) when the numbers are refused.
    std::optional<Draw> drawOfFields();
    QList<int> selectedRunRows() const;
    int selectedDrawRow() const;
    // After any change to the history: the table, the draws and the chart read afresh.
    void refresh();
    void tell(const QString& outcome);
    // A failed operation's message, shown when the store says it is new.
    void showFault(const HistoryStatus& status);
    void checkDraw(qint64 id, const QDate& date);

    AppServices m_services;
    HistoryStore& m_store;
    HistoryTableModel* m_runModel = nullptr;
    DrawListModel* m_drawModel = nullptr;
    QTableView* m_runTable = nullptr;
    QPushButton* m_deleteRunsButton = nullptr;
    QPushButton* m_clearRunsButton = nullptr;
    QPushButton* m_exportButton = nullptr;
    QLabel* m_runCountLabel = nullptr;
    QDateEdit* m_drawDateEdit = nullptr;
    QLineEdit* m_drawNumbersEdit = nullptr;
    QPushButton* m_checkButton = nullptr;
    QTableView* m_drawTable = nullptr;
    QPushButton* m_changeDrawButton = nullptr;
    QPushButton* m_deleteDrawButton = nullptr;
    QPushButton* m_importButton = nullptr;
    QLabel* m_outcomeLabel = nullptr;
    NumberChart* m_chart = nullptr;
    QPushButton* m_closeButton = nullptr;
    Announcer* m_announcer = nullptr;
    bool m_shownOnce = false;
    HistoryStatus m_openStatus;
};
