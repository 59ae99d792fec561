/*
 * Drives the history window against a history file in a temporary folder, with the toolkit and
 * clock replaced by fakes. Before each test init removes the file and makes a new RunHistory;
 * cleanup drops the window before the history it points to. The window is made at its first use by
 * window(), which find(), cell() and selectRows() go through, so a test that wants runs in the
 * table at opening keeps them before it touches a control. Input arrives as keys, clicks and
 * prepared toolkit answers; results are read from the store, the models, the accessible interfaces
 * and what the toolkit recorded.
 */
#include "FakeServices.h"

#include "history/HistoryCsv.h"
#include "history/HistoryStore.h"
#include "toolkit/RunHistory.h"
#include "ui/accessible/AccessibleFactory.h"
#include "ui/widgets/Announcer.h"
#include "ui/widgets/HistoryTableModel.h"
#include "ui/widgets/NumberChart.h"
#include "ui/windows/frmHistory.h"

#include <QAccessible>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <memory>
#include <set>

namespace {

// A run as the store keeps it. The default mode is the one the table shows as 全自動; the weights are
// the same for every run, as no test here looks at them.
KeptRun runAt(const QDateTime& when, const RunSets& sets, int lucky, RunMode mode = RunMode::FullyAutomatic)
{
    KeptRun run;
    run.when = when;
    run.mode = mode;
    run.weights = {0, 1, 1, 0};
    run.sets = sets;
    run.luckyNumber = lucky;
    return run;
}

}  // namespace

class tst_FrmHistory : public QObject, protected FakeServices {
    Q_OBJECT

private:
    // One folder serves all the tests of the class, so a history file left by one test would be
    // there for the next: init has to remove it.
    QTemporaryDir m_dir;
    std::unique_ptr<RunHistory> m_history;
    // Declared after m_history, so that it is destroyed first even without cleanup: the window is
    // given a plain pointer to the history.
    std::unique_ptr<frmHistory> m_window;

    // Usable from init to cleanup, while m_history is set.
    HistoryStore& store() { return m_history->store(); }
    frmHistory& window()
    {
        // Made once per test and then reused. A window that does not become active gives a warning
        // and no failure here; checks of the focus later in the test would then fail.
        if (!m_window) {
            m_window = std::make_unique<frmHistory>(AppServices{m_toolkit, m_clock, m_random, m_modMain, m_history.get()});
            m_window->show();
            QApplication::setActiveWindow(m_window.get());
            if (!QTest::qWaitForWindowActive(m_window.get()))
                qWarning("history window not active");
        }
        return *m_window;
    }
    template <typename T>
    T* find(const QString& name)
    {
        // Looks by type and name together, so a control of the right name but another class counts
        // as missing. The warning puts the name in the log before the null result is used.
        T* found = window().findChild<T*>(name);
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }
    QTableView* runTable() { return find<QTableView>(QStringLiteral(u"runTable")); }
    // Rows count in the order the table has at the moment, newest run first until a test sorts it.
    // The text is the one displayed, not the one for screen readers.
    QString cell(int row, int column) { return runTable()->model()->index(row, column).data().toString(); }

    // Three runs on three days, the newest last kept.
    void keepThreeRuns()
    {
        // Against the draw 1 2 3 4 5 with bonus 6, these sets match five numbers, four and the
        // bonus, and three. A failed check in this helper ends the helper alone, not the test that
        // called it.
        QVERIFY(store().keepRun(runAt(QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
                                      {{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 7, 8}}}, 17)).ok());
        QVERIFY(store().keepRun(runAt(QDateTime(QDate(2026, 12, 8), QTime(21, 30, 5)),
                                      {{{31, 30, 29, 28, 27}, {10, 11, 12, 13, 14}, {5, 9, 13, 17, 21}}}, 3,
                                      RunMode::Manual)).ok());
        // The lucky numbers are 17, 3 and 25 by date, which is sorted in neither direction, so a
        // sort by that column cannot be mistaken for one by date.
        QVERIFY(store().keepRun(runAt(QDateTime(QDate(2026, 12, 15), QTime(12, 0)),
                                      {{{2, 4, 6, 8, 10}, {3, 6, 9, 12, 15}, {7, 14, 21, 28, 31}}}, 25)).ok());
    }
    void selectRows(const QList<int>& rows)
    {
        QItemSelectionModel* selection = runTable()->selectionModel();
        // Each select below adds a row to the selection, so what was selected before has to be
        // cleared first.
        selection->clearSelection();
        for (const int row : rows)
            selection->select(runTable()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The tests send Ctrl+C and Delete to the table next, so it gets the focus as it would
        // have for a user.
        runTable()->setFocus();
    }

private slots:
    // Runs once, before the first test, so that every accessible interface the tests ask for is
    // made after the installation.
    void initTestCase() { AccessibleFactory::install(); }
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Has to come before the RunHistory is made. In the first test there is no file yet; the
        // failed removal is ignored.
        QFile::remove(QDir(m_dir.path()).filePath(QString::fromUtf16(kHistoryFileName)));
        const QString path = QDir(m_dir.path()).filePath(QString::fromUtf16(kHistoryFileName));
        // The path is captured by value because the function is kept by the history and may be
        // called after init has returned.
        m_history = std::make_unique<RunHistory>([path] { return HistoryLocation{path, HistoryLocation::Folder::Existing}; });
        // A new toolkit drops the questions, clipboard texts and answers of the test before, so
        // the counts compared below start at zero.
        m_toolkit = RecordingToolkit();
        // Later than all three runs of keepThreeRuns; the date field of a new window starts at
        // this day.
        m_clock.setToday(Ymd{2026, 12, 20});
    }
    void cleanup()
    {
        // The window goes first, as it holds a pointer to the history.
        m_window.reset();
        m_history.reset();
    }

    void namesAndColumns()
    {
        frmHistory& w = window();
        QCOMPARE(w.windowTitle(), QStringLiteral(u"履歴"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&w)->text(QAccessible::Name), QStringLiteral(u"履歴"));
        QCOMPARE(runTable()->accessibleName(), QStringLiteral(u"履歴"));
        QCOMPARE(find<QDateEdit>(QStringLiteral(u"drawDate"))->accessibleName(), QStringLiteral(u"抽選日"));
        QCOMPARE(find<QLineEdit>(QStringLiteral(u"drawNumbers"))->accessibleName(), QStringLiteral(u"当選番号"));
        // Asked through the interface because accessibleName() returns just what was set
        // explicitly, while a button normally takes its spoken name from its text.
        QCOMPARE(QAccessible::queryAccessibleInterface(find<QPushButton>(QStringLiteral(u"checkButton")))
                     ->text(QAccessible::Name),
                 QStringLiteral(u"照合"));
        QStringList headers;
        for (int c = 0; c < runTable()->model()->columnCount(); ++c)
            headers << runTable()->model()->headerData(c, Qt::Horizontal).toString();
        // This order is what the bare column numbers in cell() rely on: 0 is the date, 1 the mode,
        // 2 to 4 the sets, 5 the lucky number and 6 the check.
        QCOMPARE(headers, (QStringList{u"日時"_qs, u"操作方法"_qs, u"１組"_qs, u"２組"_qs, u"３組"_qs, u"ラッキー数字"_qs,
                                       u"照合"_qs}));
        // The date field starts at today's date of the clock.
        QCOMPARE(find<QDateEdit>(QStringLiteral(u"drawDate"))->date(), QDate(2026, 12, 20));
        // The mask removes the alpha byte, which rgb() sets to 0xFF for an opaque colour.
        QCOMPARE(w.palette().color(QPalette::Window).rgb() & 0xFFFFFF, 0xC0FFC0u);
        QVERIFY(m_toolkit.centred.contains(&w));
    }

    void newestFirstAndSorted()
    {
        // Kept oldest first, so the newest-first rows below cannot come from the order of keeping.
        keepThreeRuns();
        window();
        QCOMPARE(cell(0, 0), QStringLiteral(u"2026/12/15 12:00:00"));
        QCOMPARE(cell(1, 0), QStringLiteral(u"2026/12/08 21:30:05"));
        QCOMPARE(cell(1, 1), QStringLiteral(u"手　動"));
        QCOMPARE(cell(2, 2), QStringLiteral(u"1 2 3 4 5"));
        QCOMPARE(cell(0, 6), QStringLiteral(u"未照合"));
        // By the lucky number, by a click on its header: ascending, then descending.
        QHeaderView* header = runTable()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(HistoryTableModel::LuckyNumber) + 5, header->height() / 2));
        const QStringList once{cell(0, 5), cell(1, 5), cell(2, 5)};
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(HistoryTableModel::LuckyNumber) + 5, header->height() / 2));
        const QStringList twice{cell(0, 5), cell(1, 5), cell(2, 5)};
        // Compared as a set, so either direction may come first, but both have to come up: a
        // second click that changed nothing would leave one list in the set instead of two.
        QCOMPARE(std::set<QStringList>({once, twice}), std::set<QStringList>({QStringList{u"3"_qs, u"17"_qs, u"25"_qs},
                                                                           QStringList{u"25"_qs, u"17"_qs, u"3"_qs}}));
        runTable()->sortByColumn(HistoryTableModel::When, Qt::AscendingOrder);
        QCOMPARE(cell(0, 0), QStringLiteral(u"2026/12/01 09:00:00"));
    }

    // A long history is read a page at a time as the view scrolls.
    void fetchedAsScrolled()
    {
        QList<KeptRun> runs;
        // One run a minute from midnight, so the last is at 09:59 and the first ends up in row
        // 599. The lucky numbers go round from 1 to 31: i = 30 gives 31, i = 31 gives 1 again.
        for (int i = 0; i < 600; ++i)
            QVERIFY(store().keepRun(runAt(QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(60 * i),
                                          {{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}}}, 1 + i % 31)).ok());
        window();
        HistoryTableModel& model = window().runModel();
        QCOMPARE(model.totalRuns(), 600);
        // The total is known at once, while the rows are still those read so far.
        QVERIFY(model.rowCount() < 600);
        runTable()->scrollToBottom();
        // Scrolling may fetch in a later turn of the event loop, so the check is repeated until it
        // holds or times out.
        QTRY_VERIFY(model.rowCount() > HistoryTableModel::kPageRows);
        // Reads the remaining pages directly, without depending on how far the view scrolled. The
        // invalid index stands for the table itself.
        while (model.canFetchMore(QModelIndex()))
            model.fetchMore(QModelIndex());
        QCOMPARE(model.rowCount(), 600);
        QCOMPARE(cell(599, 0), QStringLiteral(u"2026/01/01 00:00:00"));
    }

    void copySelectedRows()
    {
        keepThreeRuns();
        window();
        // Rows 0 and 2 leave a gap, so copying the whole range between them would show as an extra
        // line.
        selectRows({0, 2});
        QTest::keyClick(runTable(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!m_toolkit.clipboard.isEmpty());
        const QString text = m_toolkit.clipboard.last().text;
        QStringList lines = text.split(QStringLiteral(u"\r\n"));
        // Two rows, each ended by CR LF: the split gives a third, empty part after the last break.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[2], QString());
        // Takes the number format from KeptRun itself, without outer blanks, so the copied field
        // may have none around it either.
        const auto set = [](const LotoSet& numbers) { return KeptRun::setText(numbers).trimmed(); };
        QCOMPARE(lines[0].split(u'\t'), (QStringList{u"2026/12/15 12:00:00"_qs, u"全自動"_qs, set({2, 4, 6, 8, 10}),
                                                    set({3, 6, 9, 12, 15}), set({7, 14, 21, 28, 31}), u"25"_qs,
                                                    u"未照合"_qs}));
        QCOMPARE(lines[1].split(u'\t').first(), QStringLiteral(u"2026/12/01 09:00:00"));
    }

    void deleteAsksFirst()
    {
        keepThreeRuns();
        window();
        // Row 1 is the run of 12/08, the middle one, so both neighbours must still be there after
        // the deletion.
        selectRows({1});
        // The answer is laid ready before the key, since the question is asked and answered while
        // the key is handled.
        m_toolkit.answers = {Toolkit::Answer::No};
        QTest::keyClick(runTable(), Qt::Key_Delete);
        QCOMPARE(m_toolkit.questions.size(), 1);
        // With No the question was asked but all three runs are still kept.
        QCOMPARE(store().runCount(), 3);
        m_toolkit.answers = {Toolkit::Answer::Yes};
        QTest::keyClick(runTable(), Qt::Key_Delete);
        QCOMPARE(m_toolkit.questions.size(), 2);
        QCOMPARE(store().runCount(), 2);
        // The table has to follow the store without being opened again.
        QCOMPARE(window().runModel().rowCount(), 2);
        QCOMPARE(cell(0, 0), QStringLiteral(u"2026/12/15 12:00:00"));
        QCOMPARE(cell(1, 0), QStringLiteral(u"2026/12/01 09:00:00"));
        // Clearing all is asked too.
        m_toolkit.answers = {Toolkit::Answer::No};
        find<QPushButton>(QStringLiteral(u"clearRunsButton"))->click();
        QCOMPARE(store().runCount(), 2);
        m_toolkit.answers = {Toolkit::Answer::Yes};
        find<QPushButton>(QStringLiteral(u"clearRunsButton"))->click();
        QCOMPARE(store().runCount(), 0);
        // Two for the deletion and two for the clearing: a refused question counts too.
        QCOMPARE(m_toolkit.questions.size(), 4);
    }

    // A draw typed by keys alone: the sets of the run before it get the tiers its
    // numbers call for, matches are marked, and the outcome is announced.
    void drawEnteredByKeys()
    {
        // The runs are of 12/01, 12/08 and 12/15; a draw dated 12/05 therefore has one run before
        // it and two after.
        keepThreeRuns();
        frmHistory& w = window();
        auto* date = find<QDateEdit>(QStringLiteral(u"drawDate"));
        auto* numbers = find<QLineEdit>(QStringLiteral(u"drawNumbers"));
        // To the date field by its access key, then the date typed over.
        QTest::keyClick(&w, Qt::Key_B, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), date);
        // Tab moves from year to month to day; the arrow keys step the day back.
        QTest::keyClick(date, Qt::Key_Tab);
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(date->currentSection(), QDateTimeEdit::DaySection);
        // Fifteen steps from the clock's 20 December reach the 5th without leaving the month.
        for (int i = 0; i < 15; ++i)
            QTest::keyClick(date, Qt::Key_Down);
        QCOMPARE(date->date(), QDate(2026, 12, 5));
        // The day is the last section, so this Tab leaves the date field for the numbers.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), numbers);
        // Too few numbers: refused with the reason, nothing kept.
        QTest::keyClicks(numbers, QStringLiteral(u"1 2 3"));
        QTest::keyClick(numbers, Qt::Key_Return);
        // Checked at once, as Return acts on the field directly; the outcome text must give a
        // reason and the announcer must say the same.
        QVERIFY(store().draws().isEmpty());
        QVERIFY(!w.outcomeText().isEmpty());
        QCOMPARE(w.findChild<Announcer*>()->lastMessage(), w.outcomeText());
        // Selected so that the typing replaces the refused 1 2 3 instead of adding to it.
        numbers->selectAll();
        // The first five are the winning numbers and the sixth is the bonus, as the marks below
        // show.
        QTest::keyClicks(numbers, QStringLiteral(u"1 2 3 4 5 6"));
        QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(store().draws().size(), 1);
        // The run of 12/01 is decided by the draw of 12/05: １等, ２等, ４等.
        QCOMPARE(cell(2, 6), QStringLiteral(u"１等／２等／４等"));
        // Square brackets mark a winning number and round ones the bonus; 7 and 8 in the third set
        // match nothing and stay bare.
        QCOMPARE(cell(2, 2), QStringLiteral(u"[1] [2] [3] [4] [5]"));
        QCOMPARE(cell(2, 3), QStringLiteral(u"[1] [2] [3] [4] (6)"));
        QCOMPARE(cell(2, 4), QStringLiteral(u"[1] [2] [3] 7 8"));
        // Screen readers get the tier and the bonus in words, since the brackets alone would tell
        // them little.
        const QString spoken = runTable()->model()->index(2, 3).data(Qt::AccessibleTextRole).toString();
        QVERIFY2(spoken.contains(QStringLiteral(u"２等")) && spoken.contains(QStringLiteral(u"ボーナス 6")), qPrintable(spoken));
        QVERIFY(runTable()->model()->index(2, 2).data(Qt::FontRole).value<QFont>().bold());
        // Later runs wait for a later draw.
        QCOMPARE(cell(0, 6), QStringLiteral(u"未照合"));
        QCOMPARE(cell(1, 6), QStringLiteral(u"未照合"));
        QVERIFY2(w.outcomeText().contains(QStringLiteral(u"１等 1組")), qPrintable(w.outcomeText()));
        QCOMPARE(w.findChild<Announcer*>()->lastMessage(), w.outcomeText());
        // The chart counts the draw.
        QCOMPARE(w.chart().tally().draws, 1);
        // All three runs are counted, including the two no draw has decided yet.
        QCOMPARE(w.chart().tally().runs, 3);
    }

    void exportedCsvReadsBack()
    {
        keepThreeRuns();
        window();
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral(u"書き出し.csv"));
        // The answer to the file question, prepared before the command asks it. The name is not
        // ASCII, so such paths are covered too.
        m_toolkit.fileNames = {path};
        // A button's access key presses it a moment later, as a click would look.
        QTest::keyClick(&window(), Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(m_toolkit.fileQuestions.size(), 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The UTF-8 byte order mark; it is skipped by mid(3) below, or it would stand in front of
        // the first header.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count("\r\n"), 4);
        // As many LF as CR LF, four for the header and three runs, means that no line ends in a
        // bare LF.
        QCOMPARE(bytes.count('\n'), 4);
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral(u"\r\n"));
        QCOMPARE(lines[0], QStringLiteral(u"\"日時\",\"操作方法\",\"１組\",\"２組\",\"３組\",\"ラッキー数字\",\"照合\""));
        QVERIFY(lines[1].startsWith(QStringLiteral(u"\"2026/12/15 12:00:00\",\"全自動\",\"")));
        QVERIFY(lines[1].endsWith(QStringLiteral(u"\"25\",\"未照合\"")));
        QVERIFY(lines[3].startsWith(QStringLiteral(u"\"2026/12/01 09:00:00\"")));
        QVERIFY(window().outcomeText().contains(QStringLiteral(u"3 回")));
    }

    // Every command is reached by Tab, each once, in the order of the window.
    void keyboardAlone()
    {
        keepThreeRuns();
        frmHistory& w = window();
        QCOMPARE(QApplication::focusWidget(), runTable());
        QStringList order;
        // The limit ends the loop if the focus never comes back to the table. A full round takes
        // 15 Tabs: 13 controls, plus two more inside the date field.
        for (int i = 0; i < 30; ++i) {
            // The date field takes Tab from section to section before it lets go.
            if (order.isEmpty() || order.last() != QApplication::focusWidget()->objectName())
                order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == runTable())
                break;
        }
        // Names are merged only when they follow each other directly, so a control reached twice
        // in one round would appear twice here and fail.
        QCOMPARE(order, (QStringList{u"runTable"_qs, u"deleteRunsButton"_qs, u"clearRunsButton"_qs, u"exportButton"_qs,
                                     u"drawDate"_qs, u"drawNumbers"_qs, u"checkButton"_qs, u"drawTable"_qs,
                                     u"changeDrawButton"_qs, u"deleteDrawButton"_qs, u"importButton"_qs,
                                     u"numberChart"_qs, u"closeButton"_qs}));
        // The close button by Enter.
        find<QPushButton>(QStringLiteral(u"closeButton"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!w.isVisible());
    }

    // What a reader is given for each cell of a checked run, as the table's accessible
    // interface hands it out: the column's header, then the value in words. The header
    // cell a reader may speak besides is blank to it, so the header is not said twice.
    void cellsReadWithHeaders_data()
    {
        // Each row names a column and the whole text expected for it. The parts are separated by
        // ideographic spaces, with the header first, which the test relies on to cut the header
        // out.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("日時") << int(HistoryTableModel::When) << u"日時　2026/12/01 09:00:00"_qs;
        QTest::newRow("操作方法") << int(HistoryTableModel::Mode) << u"操作方法　全自動"_qs;
        QTest::newRow("１組") << int(HistoryTableModel::Set1) << u"１組　1、2、3、4、5　一致 1、2、3、4、5　１等"_qs;
        // The one case with a bonus: 1 to 4 match, 6 is named apart from them, and the tier comes
        // last.
        QTest::newRow("２組") << int(HistoryTableModel::Set2)
                             << u"２組　1、2、3、4、6　一致 1、2、3、4　ボーナス 6　２等"_qs;
        QTest::newRow("３組") << int(HistoryTableModel::Set3) << u"３組　1、2、3、7、8　一致 1、2、3　４等"_qs;
        QTest::newRow("ラッキー数字") << int(HistoryTableModel::LuckyNumber) << u"ラッキー数字　17"_qs;
        QTest::newRow("照合") << int(HistoryTableModel::Check) << u"照合　１等／２等／４等"_qs;
    }
    void cellsReadWithHeaders()
    {
        QFETCH(int, column);
        QFETCH(QString, spoken);
        keepThreeRuns();
        Draw draw;
        draw.date = QDate(2026, 12, 5);
        draw.winning = {1, 2, 3, 4, 5};
        draw.bonus = 6;
        // Added to the store directly and before the window is made, so the table opens with the
        // run already checked.
        QVERIFY(store().addDraw(draw).ok());
        window();
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(runTable());
        QVERIFY(table && table->tableInterface());
        // Accessible columns must match the model's one for one, as the model's column number is
        // used for cellAt.
        QCOMPARE(table->tableInterface()->columnCount(), int(HistoryTableModel::ColumnCount));
        // Row 2 is the oldest run, the one the draw decides.
        QAccessibleInterface* given = table->tableInterface()->cellAt(2, column);
        QVERIFY(given && given->tableCellInterface());
        QCOMPARE(given->text(QAccessible::Name), spoken);
        const QList<QAccessibleInterface*> headers = given->tableCellInterface()->columnHeaderCells();
        // Qt's item-view cells make a new header interface at each call and keep none of
        // them: once registered, the accessibility cache deletes it as it does its own.
        const auto release = qScopeGuard([&headers] {
            // The guard runs at every way out of the test, including a failed check below, which
            // returns early. It is declared after the list it refers to, so the list is still
            // there.
            for (QAccessibleInterface* header : headers)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(header));
        });
        QCOMPARE(headers.size(), 1);
        QVERIFY2(headers.first()->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(headers.first()->text(QAccessible::Name)));
        // The header's name is blank, but its text stays available as the description. section(…,
        // 0, 0) takes what precedes the first ideographic space, such as 日時.
        QCOMPARE(headers.first()->text(QAccessible::Description), spoken.section(u'\u3000', 0, 0));
        // On the screen the header and the cell keep their own texts.
        QCOMPARE(runTable()->model()->headerData(column, Qt::Horizontal).toString(), spoken.section(u'\u3000', 0, 0));
        QVERIFY(!cell(2, column).startsWith(spoken.section(u'\u3000', 0, 0)));
    }

    void chartReadAsTable()
    {
        keepThreeRuns();
        frmHistory& w = window();
        QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(&w.chart());
        QCOMPARE(chart->role(), QAccessible::Table);
        // One row for each number from 1 to 31, so number n is in row n - 1.
        QCOMPARE(chart->tableInterface()->rowCount(), 31);
        const NumberFrequency counts = store().frequency();
        QCOMPARE(chart->tableInterface()->cellAt(0, 1)->text(QAccessible::Name), QString::number(counts.setsCount(1)));
        // Number 1 is in all three sets of the 12/01 run and in no other.
        QCOMPARE(counts.setsCount(1), 3);
        // Row 30 is number 31, found in one set of 12/08 and one of 12/15.
        QCOMPARE(chart->tableInterface()->cellAt(30, 1)->text(QAccessible::Name), QStringLiteral(u"2"));
        QVERIFY(chart->text(QAccessible::Description).contains(QStringLiteral(u"予想 3 回")));
    }
};

QTEST_MAIN(tst_FrmHistory)
#include "tst_frmhistory.moc"
