/*
 * Pages kept runs out of the store into rows, each paired with its prize check, and turns those
 * rows into shown text, spoken text, fonts and colours. reload() drops everything and reads the
 * first page; fetchMore() appends the next one at the offset given by the rows already held. The
 * order must therefore stay the same between pages, which is why sort() reloads. Each check is
 * worked out once, when its row is read, so changed draws show only after a reload().
 */
#include "ui/widgets/HistoryTableModel.h"

#include "history/HistoryCsv.h"
#include "ui/design/BgrColor.h"

#include <QColor>
#include <QFont>
#include <algorithm>

namespace {

constexpr int kSetColumns = kSetsPerRun;
// Between a column's header and the cell's value in what a reader is given.
constexpr char16_t kHeaderSeparator = u'\u3000';
// A header's name for readers: a blank that is not empty, since an empty one makes
// Qt give the header's display text instead.
constexpr char16_t kBlankHeaderName[] = u" ";

}  // namespace

HistoryTableModel::HistoryTableModel(HistoryStore& store, QObject* parent) : QAbstractTableModel(parent), m_store(store)
{
    reload();
}

void HistoryTableModel::reload()
{
    beginResetModel();
    m_rows.clear();
    m_draws = m_store.draws();
    // The draws and the count must be in place before fetchPage(): rowOf() looks up the draws, and
    // the count limits the page.
    m_total = m_store.runCount();
    fetchPage();
    endResetModel();
}

HistoryTableModel::Row HistoryTableModel::rowOf(const KeptRun& run) const
{
    // m_draws is newest first, one draw a day: the draws on or after the run's day
    // lead, and the last of them decides it.
    const QDate day = run.when.date();
    // With draws on the 20th, 13th and 6th and a run on the 10th, the first two pass the test,
    // `after` points at the 6th and the 13th decides. A run on the 13th gets that day's draw too;
    // a run on the 21st has no decider yet.
    const auto after = std::partition_point(m_draws.begin(), m_draws.end(), [&day](const Draw& draw) { return draw.date >= day; });
    const std::optional<Draw> decider = after == m_draws.begin() ? std::nullopt : std::optional<Draw>(*(after - 1));
    return Row{run, PrizeRule::check(run, decider)};
}

void HistoryTableModel::fetchPage()
{
    const int offset = static_cast<int>(m_rows.size());
    // The first page is what a window shows at once; the view asks for more as it
    // scrolls or grows.
    const int limit = std::min(offset == 0 ? kFirstPageRows : kPageRows, m_total - offset);
    // With 300 runs the first page has 64 rows and the second min(256, 236) = 236. After that, or
    // with an empty store, nothing is left to ask for.
    if (limit <= 0)
        return;
    // The column number is cast as it is, so HistoryStore::RunColumn has to number its columns as
    // Column does.
    const QList<KeptRun> page =
        m_store.fetchRuns(offset, limit, static_cast<HistoryStore::RunColumn>(m_sortColumn), m_sortOrder);
    for (const KeptRun& run : page)
        m_rows.append(rowOf(run));
    // A store that gave fewer rows than it counted has no more to give.
    if (page.size() < limit)
        m_total = static_cast<int>(m_rows.size());
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

bool HistoryTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_rows.size() < m_total;
}

void HistoryTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const int first = static_cast<int>(m_rows.size());
    // The same page size as in fetchPage(), less one because the last row is inclusive: with 64 of
    // 300 rows held, the new ones are 64 to 299.
    const int last = std::min(first + (first == 0 ? kFirstPageRows : kPageRows), m_total) - 1;
    beginInsertRows(QModelIndex(), first, last);
    fetchPage();
    // The store may have given fewer than asked; the rows inserted are those there.
    endInsertRows();
}

void HistoryTableModel::sort(int column, Qt::SortOrder order)
{
    // A column out of range, such as -1 for no sorting, leaves the present order and rows alone.
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    reload();
}

// With 12 matched and 22 the bonus, 3, 12 and 22 become "3 [12] (22)". A number flagged as both
// gets brackets only. Unless `checked` is true the flags are not read.
QString HistoryTableModel::markedSetText(const LotoSet& set, const SetCheck& check, bool checked)
{
    QStringList parts;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const QString n = QString::number(set[i]);
        if (checked && check.matched[i])
            parts << u'[' + n + u']';
        else if (checked && check.isBonus[i])
            parts << u'(' + n + u')';
        else
            parts << n;
    }
    return parts.join(u' ');
}

QString HistoryTableModel::spokenSetText(const LotoSet& set, const SetCheck& check, bool checked)
{
    QStringList numbers;
    QStringList matched;
    QString bonus;
    for (std::size_t i = 0; i < set.size(); ++i) {
        numbers << QString::number(set[i]);
        if (checked && check.matched[i])
            matched << QString::number(set[i]);
        if (checked && check.isBonus[i])
            bonus = QString::number(set[i]);
    }
    QString text = numbers.join(QStringLiteral(u"、"));
    if (!checked)
        return text;
    text += matched.isEmpty() ? QStringLiteral(u"　一致なし") : QStringLiteral(u"　一致 ") + matched.join(QStringLiteral(u"、"));
    if (!bonus.isEmpty())
        text += QStringLiteral(u"　ボーナス ") + bonus;
    if (check.tier != PrizeTier::None)
        text += u'　' + PrizeRule::tierText(check.tier);
    return text;
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row& row = m_rows.at(index.row());
    const int column = index.column();
    const bool isSet = column >= Set1 && column < Set1 + kSetColumns;
    // Wraps to a huge value for the columns before Set1, so it may be used only where isSet holds.
    const auto setIndex = static_cast<std::size_t>(column - Set1);
    switch (role) {
    case Qt::DisplayRole:
        if (isSet)
            return markedSetText(row.run.sets.at(setIndex), row.check.sets.at(setIndex), row.check.isChecked());
        // The column number doubles as the index of the CSV field and header, so Column must keep
        // the order of the CSV columns.
        return HistoryCsv::field(row.run, row.check, column);
    case Qt::AccessibleTextRole:
        return HistoryCsv::headers().value(column) + kHeaderSeparator
            + (isSet ? spokenSetText(row.run.sets.at(setIndex), row.check.sets.at(setIndex), row.check.isChecked())
                     : HistoryCsv::field(row.run, row.check, column));
    case Qt::FontRole:
        if (isSet && row.check.isChecked() && row.check.sets.at(setIndex).tier != PrizeTier::None) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::ForegroundRole:
        if (isSet && row.check.isChecked() && row.check.sets.at(setIndex).tier != PrizeTier::None)
            return colorFromBgr(kPrizeTextColor);
        return QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(column == LuckyNumber ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return QVariant();
    }
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleDescriptionRole:
        return HistoryCsv::headers().value(section);
    case Qt::AccessibleTextRole:
        return QString::fromUtf16(kBlankHeaderName);
    default:
        return QVariant();
    }
}

QString HistoryTableModel::rowsText(QList<int> rows) const
{
    QString text;
    for (const int r : rows) {
        // Rows out of range are skipped. Every row written ends in CR LF, the last one too.
        if (r < 0 || r >= m_rows.size())
            continue;
        const Row& row = m_rows.at(r);
        text += HistoryCsv::fields(row.run, row.check).join(u'\t') + QStringLiteral(u"\r\n");
    }
    return text;
}
