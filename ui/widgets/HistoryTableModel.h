#pragma once

#include "history/Draw.h"
#include "history/HistoryStore.h"
#include "history/KeptRun.h"
#include "history/PrizeTier.h"

#include <QAbstractTableModel>
#include <QList>

// The kept runs as the history window's table shows them, newest first until the
// user sorts by another column. Rows are read from the store a page at a time, as
// the view scrolls to them (canFetchMore / fetchMore); sorting is the store's
// (one ORDER BY), so a history of 100,000 runs opens as fast as a short one.
//
// Each set's cell marks the numbers that match its draw: a winning number in
// brackets "[12]", the bonus in parentheses "(7)"; a set with a prize is bold and
// red. A screen reader gets the cell as words ("一致 12, 22") instead of marks.
//
// A reader gets each cell with its column's header first ("１組　1、2、3、4、5"):
// a reader that reads a whole row as the focus moves to another row (Orca does)
// speaks no headers then, so the cells carry them. The headers themselves are a
// blank name to readers (their text is their description): a reader that speaks
// the new column's header as the focus moves along a row would otherwise say it
// twice.
class HistoryTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { When, Mode, Set1, Set2, Set3, LuckyNumber, Check, ColumnCount };
    static constexpr int kFirstPageRows = 64;
    static constexpr int kPageRows = 256;
    static constexpr quint32 kPrizeTextColor = 0x0000C0;  // 0x00BBGGRR

    explicit HistoryTableModel(HistoryStore& store, QObject* parent = nullptr);

    // Reads the store afresh (count, draws, first page), in the present order.
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order) override;

    int totalRuns() const { return m_total; }
    const KeptRun& runAt(int row) const { return m_rows.at(row).run; }
    const RunCheck& checkAt(int row) const { return m_rows.at(row).check; }
    const QList<Draw>& draws() const { return m_draws; }
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Rows as text to paste: the cells of each row (as the CSV file has them, without
    // marks) separated by tabs, one row a line (CR LF), in the order given.
    QString rowsText(QList<int> rows) const;

    // The text of a set's cell with its matches marked, and as words for a reader.
    static QString markedSetText(const LotoSet& set, const SetCheck& check, bool checked);
    static QString spokenSetText(const LotoSet& set, const SetCheck& check, bool checked);

private:
    struct Row {
        KeptRun run;
        RunCheck check;
    };
    Row rowOf(const KeptRun& run) const;
    void fetchPage();

    HistoryStore& m_store;
    QList<Row> m_rows;
    QList<Draw> m_draws;
    int m_total = 0;
    int m_sortColumn = When;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};
