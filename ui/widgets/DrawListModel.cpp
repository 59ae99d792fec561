/*
 * Serves the draws as a read-only table of two text columns. The whole list is replaced in one go
 * and rows keep the order the caller gave, so nothing here sorts.
 */
#include "ui/widgets/DrawListModel.h"

DrawListModel::DrawListModel(QObject* parent) : QAbstractTableModel(parent) {}

void DrawListModel::setDraws(const QList<Draw>& draws)
{
    // The reset makes attached views drop their indexes and selection; a caller that wants the
    // same draw selected afterwards finds its row again with rowOf().
    beginResetModel();
    m_draws = draws;
    endResetModel();
}

int DrawListModel::rowOf(qint64 id) const
{
    for (int i = 0; i < m_draws.size(); ++i) {
        if (m_draws.at(i).id == id)
            return i;
    }
    return -1;
}

QString DrawListModel::dateText(const QDate& date) { return date.toString(QStringLiteral(u"yyyy/MM/dd")); }

int DrawListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_draws.size());
}

int DrawListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant DrawListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_draws.size() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QVariant();
    const Draw& draw = m_draws.at(index.row());
    return index.column() == Date ? dateText(draw.date) : draw.numbersText();
}

QVariant DrawListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QVariant();
    return section == Date ? QStringLiteral(u"抽選日") : QStringLiteral(u"当選番号");
}
