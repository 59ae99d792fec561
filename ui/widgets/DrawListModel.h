#pragma once

#include "history/Draw.h"

#include <QAbstractTableModel>
#include <QList>

// The entered draws, newest date first: 抽選日 and 当選番号 ("1 2 3 4 5 (6)").
class DrawListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Numbers, ColumnCount };

    explicit DrawListModel(QObject* parent = nullptr);

    void setDraws(const QList<Draw>& draws);
    const QList<Draw>& draws() const { return m_draws; }
    const Draw& drawAt(int row) const { return m_draws.at(row); }
    // The row of the draw with key `id`; -1 when none.
    int rowOf(qint64 id) const;

    static QString dateText(const QDate& date);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<Draw> m_draws;
};
