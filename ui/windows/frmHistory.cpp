/*
 * Shows the kept runs and the entered draws in two tables, with a chart of how often each number
 * came up, and lets the user work on both. A handler that changes the store reads the selection,
 * the fields or a file, makes the change and then has refresh() fill the tables and the chart from
 * the store again. Row numbers and references taken before refresh() must not be used after it. A
 * failed store call ends the handler in showFault() and skips refresh(). Outcomes go through
 * tell(), which both shows and announces them.
 */
#include "ui/windows/frmHistory.h"

#include "base/Clock.h"
#include "history/DrawCsvImport.h"
#include "history/DrawTextParser.h"
#include "history/HistoryFiles.h"
#include "history/HistoryStore.h"
#include "profile/ModMain.h"
#include "toolkit/RunHistory.h"
#include "toolkit/Toolkit.h"
#include "ui/design/ApplicationIcon.h"
#include "ui/design/ControlColors.h"
#include "ui/design/Fonts.h"
#include "ui/design/TabOrder.h"
#include "ui/widgets/Announcer.h"
#include "ui/widgets/CheckSummary.h"
#include "ui/widgets/DrawListModel.h"
#include "ui/widgets/FilteredArea.h"
#include "ui/widgets/HistoryTableModel.h"
#include "ui/widgets/NumberChart.h"
#include "ui/widgets/PushButton.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFontMetrics>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr char16_t kDeleteRunsQuestion[] = u"選んだ %1 回の予想を履歴から削除します。よろしいですか？";
constexpr char16_t kClearRunsQuestion[] = u"履歴の予想 %1 回をすべて削除します。よろしいですか？";
constexpr char16_t kDeleteDrawQuestion[] = u"%1 の抽選結果を削除します。よろしいですか？";
constexpr char16_t kExportTitle[] = u"履歴をCSVに書き出す";
constexpr char16_t kImportTitle[] = u"抽選結果を取り込む";
constexpr char16_t kCsvFilter[] = u"CSV (*.csv);;すべてのファイル (*)";
constexpr char16_t kExportFileName[] = u"soruveka-history.csv";
constexpr int kRunTableMinWidthPx = 760;
constexpr int kRunTableMinHeightPx = 220;
constexpr int kDrawTableHeightPx = 150;
constexpr int kNumbersFieldMinWidthPx = 200;

QString historyText(const char16_t* chars) { return QString::fromUtf16(chars); }

QTableView* historyTableView(QWidget* parent, const QString& name, const QString& accessibleName)
{
    auto* table = new QTableView(parent);
    table->setObjectName(name);
    table->setAccessibleName(accessibleName);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table instead of moving from cell to cell, which keeps it one stop in the
    // window's Tab chain.
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setHighlightSections(false);
    // The table keeps the toolkit's own colours, as text boxes do.
    QPalette own = QApplication::palette(table);
    // Every role is marked as set on the table itself, so the back colour that onLoad() gives the
    // window isn't inherited here.
    own.setResolveMask(~QPalette::ResolveMask(0));
    table->setPalette(own);
    return table;
}

// Takes the accessible name apart from the caption, so a reader hears 削除 without the mnemonic in
// 削除(&D).
QPushButton* historyButton(QWidget* parent, const QString& name, const QString& caption, const QString& accessibleName)
{
    auto* b = new PushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(accessibleName);
    return b;
}

// The buddy gets the focus when the caption's mnemonic is pressed, so it must exist before its
// label: Alt+B leads to the date field.
QLabel* historyFieldLabel(QWidget* parent, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// Opens the store, makes the models, builds the widgets, lays them out and only then calls
// onLoad(), which uses all of them. services.history must not be null, as the initialiser list
// goes through it.
frmHistory::frmHistory(const AppServices& services, QWidget* parent)
    : QDialog(parent), m_services(services), m_store(services.history->store())
{
    setObjectName(QStringLiteral(u"frmHistory"));
    setWindowTitle(historyText(kTitle));
    // These flags replace the dialog's defaults, so each title-bar part has to be named; there is
    // a maximize box and no minimize box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(applicationIcon());
    setFont(gothicFont(kWindowFontPt));

    // A fault here doesn't stop the window: the status waits for showEvent(). The run model is
    // made after the opening because onLoad() takes draws and totals from that model without
    // another reload().
    m_openStatus = m_store.open();
    m_runModel = new HistoryTableModel(m_store, this);
    m_drawModel = new DrawListModel(this);

    auto* layout = new QVBoxLayout(this);
    // Both parts are built before the layout below adds their widgets, and after setFont(), as the
    // column widths are measured in that font.
    buildRunPart();
    buildDrawPart();
    layout->addWidget(m_runTable, 1);
    auto* runButtons = new QHBoxLayout;
    runButtons->addWidget(m_deleteRunsButton);
    runButtons->addWidget(m_clearRunsButton);
    runButtons->addWidget(m_exportButton);
    runButtons->addStretch(1);
    runButtons->addWidget(m_runCountLabel);
    layout->addLayout(runButtons);

    auto* lower = new QHBoxLayout;
    auto* drawBox = new QGroupBox(QStringLiteral(u"抽選結果"), this);
    drawBox->setObjectName(QStringLiteral(u"drawBox"));
    // The draw widgets were made as children of the window; adding them to this layout moves them
    // into the box.
    auto* drawLayout = new QGridLayout(drawBox);
    drawLayout->addWidget(historyFieldLabel(drawBox, QStringLiteral(u"抽選日(&B)"), m_drawDateEdit), 0, 0);
    drawLayout->addWidget(m_drawDateEdit, 0, 1);
    drawLayout->addWidget(historyFieldLabel(drawBox, QStringLiteral(u"当選番号(&N)"), m_drawNumbersEdit), 1, 0);
    drawLayout->addWidget(m_drawNumbersEdit, 1, 1);
    drawLayout->addWidget(m_checkButton, 1, 2);
    drawLayout->addWidget(m_drawTable, 2, 0, 1, 3);
    auto* drawButtons = new QHBoxLayout;
    drawButtons->addWidget(m_changeDrawButton);
    drawButtons->addWidget(m_deleteDrawButton);
    drawButtons->addWidget(m_importButton);
    drawButtons->addStretch(1);
    drawLayout->addLayout(drawButtons, 3, 0, 1, 3);
    lower->addWidget(drawBox, 0);

    m_chart = new NumberChart(this);
    m_chart->setObjectName(QStringLiteral(u"numberChart"));
    m_chart->setAccessibleName(QStringLiteral(u"数字ごとの出現"));
    lower->addWidget(m_chart, 1);
    layout->addLayout(lower);

    m_outcomeLabel = new QLabel(this);
    m_outcomeLabel->setObjectName(QStringLiteral(u"outcome"));
    m_outcomeLabel->setWordWrap(true);
    m_outcomeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_closeButton = historyButton(this, QStringLiteral(u"closeButton"), QStringLiteral(u"閉じる(&X)"), QStringLiteral(u"閉じる"));
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_outcomeLabel, 1);
    bottom->addWidget(m_closeButton);
    layout->addLayout(bottom);

    // A dialog's announcer stands apart, in an area that leaves it out of the window.
    auto* apart = new FilteredArea(this);
    apart->setObjectName(QStringLiteral(u"announcerArea"));
    apart->setGeometry(0, 0, 1, 1);
    // The area lies over the window's top left pixel, so clicks there must pass through it.
    apart->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_announcer = new Announcer(apart, Announcer::Tree::Apart);
    m_announcer->setObjectName(QStringLiteral(u"announcer"));

    setTabChain({m_runTable, m_deleteRunsButton, m_clearRunsButton, m_exportButton, m_drawDateEdit, m_drawNumbersEdit,
                 m_checkButton, m_drawTable, m_changeDrawButton, m_deleteDrawButton, m_importButton, m_chart,
                 m_closeButton});
    onLoad();
}

frmHistory::~frmHistory() = default;

void frmHistory::buildRunPart()
{
    m_runTable = historyTableView(this, QStringLiteral(u"runTable"), historyText(kTitle));
    m_runTable->setModel(m_runModel);
    m_runTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With sorting enabled, a change of the sort indicator also sorts the model, by a header click
    // as by the call below.
    m_runTable->setSortingEnabled(true);
    // Newest first, as the model starts; the indicator tells which column sorts.
    m_runTable->horizontalHeader()->setSortIndicator(HistoryTableModel::When, Qt::DescendingOrder);
    // Widths from the font, not from every row's contents: sizing by contents reads
    // each fetched row again at every change.
    const QFontMetrics metrics(font());
    // Sample c sizes column c, so the samples must follow the model's column order. The sections
    // exist only once the model is set. Three average characters are added as room around the
    // text.
    const QList<QString> samples{QStringLiteral(u"0000/00/00 00:00:00"), QStringLiteral(u"全自動"),
                                 QStringLiteral(u"[00] [00] [00] [00] [00]"), QStringLiteral(u"[00] [00] [00] [00] [00]"),
                                 QStringLiteral(u"[00] [00] [00] [00] [00]"), QStringLiteral(u"ラッキー数字")};
    for (int c = 0; c < samples.size(); ++c)
        m_runTable->horizontalHeader()->resizeSection(c, metrics.horizontalAdvance(samples[c]) + 3 * metrics.averageCharWidth());
    m_runTable->horizontalHeader()->setStretchLastSection(true);
    m_runTable->setMinimumSize(kRunTableMinWidthPx, kRunTableMinHeightPx);
    m_runTable->installEventFilter(this);

    m_deleteRunsButton = historyButton(this, QStringLiteral(u"deleteRunsButton"), QStringLiteral(u"削除(&D)"), QStringLiteral(u"削除"));
    m_clearRunsButton =
        historyButton(this, QStringLiteral(u"clearRunsButton"), QStringLiteral(u"すべて削除(&A)"), QStringLiteral(u"すべて削除"));
    m_exportButton =
        historyButton(this, QStringLiteral(u"exportButton"), QStringLiteral(u"CSVに書き出す(&E)"), QStringLiteral(u"CSVに書き出す"));
    m_runCountLabel = new QLabel(this);
    m_runCountLabel->setObjectName(QStringLiteral(u"runCount"));
    connect(m_deleteRunsButton, &QPushButton::clicked, this, &frmHistory::onDeleteRunsClicked);
    connect(m_clearRunsButton, &QPushButton::clicked, this, &frmHistory::onClearRunsClicked);
    connect(m_exportButton, &QPushButton::clicked, this, &frmHistory::onExportClicked);
}

void frmHistory::buildDrawPart()
{
    m_drawDateEdit = new QDateEdit(this);
    m_drawDateEdit->setObjectName(QStringLiteral(u"drawDate"));
    m_drawDateEdit->setAccessibleName(QStringLiteral(u"抽選日"));
    m_drawDateEdit->setDisplayFormat(QStringLiteral(u"yyyy/MM/dd"));
    m_drawDateEdit->setCalendarPopup(true);

    m_drawNumbersEdit = new QLineEdit(this);
    m_drawNumbersEdit->setObjectName(QStringLiteral(u"drawNumbers"));
    m_drawNumbersEdit->setAccessibleName(QStringLiteral(u"当選番号"));
    m_drawNumbersEdit->setAccessibleDescription(QStringLiteral(u"本数字5個とボーナス数字の6個。例: 3 8 15 22 30 (11)"));
    m_drawNumbersEdit->setPlaceholderText(QStringLiteral(u"例: 3 8 15 22 30 (11)"));
    m_drawNumbersEdit->setMinimumWidth(kNumbersFieldMinWidthPx);

    m_checkButton = historyButton(this, QStringLiteral(u"checkButton"), QStringLiteral(u"照合(&C)"), QStringLiteral(u"照合"));
    // Enter in the numbers field checks, as the button does.
    connect(m_drawNumbersEdit, &QLineEdit::returnPressed, this, &frmHistory::onCheckClicked);
    connect(m_checkButton, &QPushButton::clicked, this, &frmHistory::onCheckClicked);

    m_drawTable = historyTableView(this, QStringLiteral(u"drawTable"), QStringLiteral(u"抽選結果"));
    m_drawTable->setModel(m_drawModel);
    m_drawTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_drawTable->horizontalHeader()->setStretchLastSection(true);
    m_drawTable->setFixedHeight(kDrawTableHeightPx);
    m_drawTable->installEventFilter(this);
    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(m_drawTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frmHistory::onDrawChosen);

    m_changeDrawButton =
        historyButton(this, QStringLiteral(u"changeDrawButton"), QStringLiteral(u"変更(&U)"), QStringLiteral(u"変更"));
    m_deleteDrawButton = historyButton(this, QStringLiteral(u"deleteDrawButton"), QStringLiteral(u"抽選結果を削除(&R)"),
                                QStringLiteral(u"抽選結果を削除"));
    m_importButton =
        historyButton(this, QStringLiteral(u"importButton"), QStringLiteral(u"CSVを取り込む(&I)"), QStringLiteral(u"CSVを取り込む"));
    connect(m_changeDrawButton, &QPushButton::clicked, this, &frmHistory::onChangeDrawClicked);
    connect(m_deleteDrawButton, &QPushButton::clicked, this, &frmHistory::onDeleteDrawClicked);
    connect(m_importButton, &QPushButton::clicked, this, &frmHistory::onImportClicked);
}

void frmHistory::onLoad()
{
    setBackColor(this, m_services.modMain.Back_Color);
    const Ymd today = m_services.clock.TodayYmd();
    m_drawDateEdit->setDate(QDate(today.year, today.month, today.day));
    m_drawModel->setDraws(m_runModel->draws());
    // The counts read every kept run: the chart fills in just after the window's first
    // frame, so that a long history opens as quickly as a short one.
    QMetaObject::invokeMethod(this, [this] { m_chart->setTally(m_store.frequency()); }, Qt::QueuedConnection);
    m_runCountLabel->setText(QStringLiteral(u"%1 回").arg(m_runModel->totalRuns()));
    // Making the first row current also selects it, so Delete and copy have a run to act on from
    // the start.
    if (m_runModel->rowCount() > 0)
        m_runTable->setCurrentIndex(m_runModel->index(0, 0));
    // Sized before it is centred, since a later resize would shift the window off the centre.
    resize(sizeHint());
    m_services.toolkit.centreWindow(*this);
    m_runTable->setFocus(Qt::OtherFocusReason);
}

void frmHistory::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can be shown again after being hidden; the notice belongs to the first showing
    // only.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // A notice about the file (moved aside, a newer release's) once the window is up.
    if (m_openStatus.report && m_openStatus.fault.isFault()) {
        const HistoryStatus status = m_openStatus;
        QMetaObject::invokeMethod(this, [this, status] { showFault(status); }, Qt::QueuedConnection);
    }
}

QString frmHistory::outcomeText() const { return m_outcomeLabel->text(); }

bool frmHistory::eventFilter(QObject* watched, QEvent* event)
{
    // A key press may arrive first as ShortcutOverride; accepting that makes Qt deliver it to the
    // table as a KeyPress instead of firing a shortcut. Both are taken, but only the KeyPress
    // acts, so one press runs one action.
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!isKey || (watched != m_runTable && watched != m_drawTable))
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Copy is taken only from the run table; in the draw table it falls through to the table's own
    // handling.
    const bool copy = watched == m_runTable && key->matches(QKeySequence::Copy);
    const bool remove = key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier;
    if (!copy && !remove)
        return QDialog::eventFilter(watched, event);
    // Taken here, before the table's own copy of the current cell.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        if (copy)
            onCopyRuns();
        else if (watched == m_runTable)
            onDeleteRunsClicked();
        else
            onDeleteDrawClicked();
    }
    return true;
}

QList<int> frmHistory::selectedRunRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_runTable->selectionModel()->selectedRows())
        rows << index.row();
    // selectedRows() gives no promise of order. Sorting puts copied text in table order and makes
    // rows.first() the topmost row, which onDeleteRunsClicked() needs.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int frmHistory::selectedDrawRow() const
{
    const QModelIndexList rows = m_drawTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void frmHistory::onCopyRuns()
{
    const QList<int> rows = selectedRunRows();
    if (rows.isEmpty())
        return;
    m_services.toolkit.setClipboardText(m_runModel->rowsText(rows));
    tell(QStringLiteral(u"%1 回の予想をコピーしました").arg(rows.size()));
}

void frmHistory::onDeleteRunsClicked()
{
    const QList<int> rows = selectedRunRows();
    if (rows.isEmpty()) {
        tell(QStringLiteral(u"削除する予想を選んでください"));
        return;
    }
    if (m_services.toolkit.askYesNo(this, historyText(kDeleteRunsQuestion).arg(rows.size()), historyText(kTitle))
        != Toolkit::Answer::Yes)
        return;
    // Row numbers change when the model reloads, so the runs are named to the store by id.
    QList<qint64> ids;
    for (const int row : rows)
        ids << m_runModel->runAt(row).id;
    const HistoryStatus status = m_store.deleteRuns(ids);
    if (!status.ok()) {
        showFault(status);
        return;
    }
    const int firstRow = rows.first();
    refresh();
    // The selection goes to the row that moved up into the gap, or to the new last row. With rows
    // 3 and 4 of five deleted, three rows remain and min(3, 2) picks row 2.
    if (m_runModel->rowCount() > 0)
        m_runTable->setCurrentIndex(m_runModel->index(std::min(firstRow, m_runModel->rowCount() - 1), 0));
    tell(QStringLiteral(u"%1 回の予想を削除しました").arg(ids.size()));
}

void frmHistory::onClearRunsClicked()
{
    const int total = m_runModel->totalRuns();
    if (total == 0) {
        tell(QStringLiteral(u"履歴に予想はありません"));
        return;
    }
    if (m_services.toolkit.askYesNo(this, historyText(kClearRunsQuestion).arg(total), historyText(kTitle))
        != Toolkit::Answer::Yes)
        return;
    const HistoryStatus status = m_store.clearRuns();
    if (!status.ok()) {
        showFault(status);
        return;
    }
    refresh();
    tell(QStringLiteral(u"履歴の予想をすべて削除しました"));
}

void frmHistory::onExportClicked()
{
    const QString suggested = QDir(QDir::homePath()).filePath(historyText(kExportFileName));
    const QString path = m_services.toolkit.saveFileName(this, historyText(kExportTitle), suggested, historyText(kCsvFilter));
    if (path.isEmpty())
        return;
    // The file gets the table's present sort. The cast needs the model's column numbers and
    // HistoryStore::RunColumn to have the same values.
    const HistoryFiles::Export written =
        HistoryFiles::exportRuns(m_store, path, static_cast<HistoryStore::RunColumn>(m_runModel->sortColumn()),
                                 m_runModel->sortOrder());
    if (!written.error.isEmpty()) {
        m_services.toolkit.messageBox(this, written.error, historyText(kExportTitle), Toolkit::BoxIcon::Warning,
                                      QString());
        return;
    }
    // The path is put in last, because text put in before another arg() call would have a place
    // marker of its own, such as %2, replaced.
    tell(QStringLiteral(u"%1 回の予想を %2 に書き出しました").arg(written.rows).arg(QDir::toNativeSeparators(path)));
}

// Builds a draw from the two fields, or says why the numbers can't be read, puts the focus back on
// them and returns nothing. The id is left to the caller: onChangeDrawClicked() fills it in,
// onCheckClicked() adds the draw without setting one.
std::optional<Draw> frmHistory::drawOfFields()
{
    const DrawTextParse parse = DrawTextParser::parse(m_drawNumbersEdit->text());
    if (!parse.isTaken()) {
        tell(parse.reason);
        m_drawNumbersEdit->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    Draw draw;
    draw.date = m_drawDateEdit->date();
    draw.winning = parse.winning;
    draw.bonus = parse.bonus;
    return draw;
}

void frmHistory::onCheckClicked()
{
    const std::optional<Draw> draw = drawOfFields();
    if (!draw)
        return;
    // Checking also keeps the draw: it goes into the store first, and is then looked up by the id
    // in the store's answer.
    const HistoryStatus status = m_store.addDraw(*draw);
    if (!status.ok()) {
        showFault(status);
        return;
    }
    checkDraw(status.id, draw->date);
}

void frmHistory::onChangeDrawClicked()
{
    const int row = selectedDrawRow();
    if (row < 0) {
        tell(QStringLiteral(u"変更する抽選結果を選んでください"));
        return;
    }
    std::optional<Draw> draw = drawOfFields();
    if (!draw)
        return;
    // The selected row says which draw to change, the fields say what it becomes.
    draw->id = m_drawModel->drawAt(row).id;
    const HistoryStatus status = m_store.updateDraw(*draw);
    if (!status.ok()) {
        showFault(status);
        return;
    }
    checkDraw(draw->id, draw->date);
}

void frmHistory::checkDraw(qint64 id, const QDate& date)
{
    refresh();
    // Taken after refresh(), which replaces the list this refers to.
    const QList<Draw>& draws = m_drawModel->draws();
    // An id of 0 leaves row at -1, as does a negative answer from rowOf(); the loop then looks for
    // a draw of the same date. The test of row < 0 in its condition ends it at the first match.
    int row = id != 0 ? m_drawModel->rowOf(id) : -1;
    for (int i = 0; row < 0 && i < draws.size(); ++i) {
        if (draws.at(i).date == date)
            row = i;
    }
    if (row < 0)
        return;
    // With the signals on, the new current row would run onDrawChosen() and rewrite the fields the
    // user has just filled in.
    m_drawTable->selectionModel()->blockSignals(true);
    m_drawTable->setCurrentIndex(m_drawModel->index(row, 0));
    m_drawTable->selectionModel()->blockSignals(false);
    tell(CheckSummary::of(m_store, draws.at(row), draws).text());
}

void frmHistory::onDeleteDrawClicked()
{
    const int row = selectedDrawRow();
    if (row < 0) {
        tell(QStringLiteral(u"削除する抽選結果を選んでください"));
        return;
    }
    // A copy, because the date is still needed for the last message, after refresh() has replaced
    // the list.
    const Draw draw = m_drawModel->drawAt(row);
    if (m_services.toolkit.askYesNo(this, historyText(kDeleteDrawQuestion).arg(DrawListModel::dateText(draw.date)),
                                    historyText(kTitle))
        != Toolkit::Answer::Yes)
        return;
    const HistoryStatus status = m_store.deleteDraw(draw.id);
    if (!status.ok()) {
        showFault(status);
        return;
    }
    refresh();
    tell(QStringLiteral(u"%1 の抽選結果を削除しました").arg(DrawListModel::dateText(draw.date)));
}

void frmHistory::onImportClicked()
{
    const QString path =
        m_services.toolkit.openFileName(this, historyText(kImportTitle), QDir::homePath(), historyText(kCsvFilter));
    if (path.isEmpty())
        return;
    QString error;
    const std::optional<QByteArray> bytes = HistoryFiles::readDrawFile(path, &error);
    if (!bytes) {
        m_services.toolkit.messageBox(this, error, historyText(kImportTitle), Toolkit::BoxIcon::Warning,
                                      QString());
        return;
    }
    const DrawCsvReport report = DrawCsvImport::parse(*bytes);
    // A file with no usable row leaves the store alone but still gets its report. If the store
    // refuses the rows, only the fault is shown.
    if (!report.taken.isEmpty()) {
        const HistoryStatus status = m_store.addDraws(report.taken);
        if (!status.ok()) {
            showFault(status);
            return;
        }
    }
    refresh();
    // The tables are already up to date when the box opens. The outcome line gets the two counts
    // and the box the report's text, with the warning icon as soon as one row was refused.
    const QString text = report.text(QFileInfo(path).fileName());
    tell(QStringLiteral(u"抽選結果 %1 件を取り込みました（取り込めなかった行 %2）").arg(report.taken.size()).arg(report.refused.size()));
    m_services.toolkit.messageBox(this, text, historyText(kImportTitle),
                                  report.refused.isEmpty() ? Toolkit::BoxIcon::Information : Toolkit::BoxIcon::Warning,
                                  QString());
}

void frmHistory::onDrawChosen()
{
    const int row = m_drawTable->currentIndex().row();
    // The current index is invalid, with row -1, when no row is current, as in an empty list; the
    // fields then keep their text.
    if (row < 0 || row >= m_drawModel->rowCount())
        return;
    const Draw& draw = m_drawModel->drawAt(row);
    m_drawDateEdit->setDate(draw.date);
    m_drawNumbersEdit->setText(draw.numbersText());
}

// Fills the tables at once and the chart a moment later: the queued call reads the store when it
// runs, and is dropped if the window is destroyed first.
void frmHistory::refresh()
{
    // Reloaded first, because the draw list below is taken from the run model.
    m_runModel->reload();
    m_drawModel->setDraws(m_runModel->draws());
    // The counts read every kept run: the chart fills in just after the window's first
    // frame, so that a long history opens as quickly as a short one.
    QMetaObject::invokeMethod(this, [this] { m_chart->setTally(m_store.frequency()); }, Qt::QueuedConnection);
    m_runCountLabel->setText(QStringLiteral(u"%1 回").arg(m_runModel->totalRuns()));
}

void frmHistory::tell(const QString& outcome)
{
    m_outcomeLabel->setText(outcome);
    m_announcer->announce(outcome);
}

void frmHistory::showFault(const HistoryStatus& status)
{
    // The outcome line gets only the first line of the message, so "A\r\nB" is told as "A"; the
    // box shows it whole.
    tell(status.fault.message.section(QStringLiteral(u"\r\n"), 0, 0));
    // The report mark brings up the box even for a status that is ok; showEvent() passes on only a
    // status that bears it.
    if (status.report || !status.ok())
        m_services.toolkit.messageBox(this, status.fault.message, historyText(kTitle), Toolkit::BoxIcon::Warning,
                                      QString());
}
