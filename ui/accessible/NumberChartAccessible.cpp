/*
 * Offers the number chart to screen readers as a table whose cells are interface objects of their
 * own. Table lookups, child lookups and header lookups all end in one private function, which
 * makes a cell on first request and afterwards finds it again through its id in a shared hash. The
 * cells hold only a row and a column and call back here for their text and rectangle. Row -1
 * stands for the header throughout.
 */
#include "ui/accessible/NumberChartAccessible.h"

#include "ui/accessible/NumberChartCellAccessible.h"
#include "ui/widgets/NumberChart.h"

NumberChartAccessible::NumberChartAccessible(NumberChart* chart) : QAccessibleWidget(chart, QAccessible::Table) {}

NumberChartAccessible::~NumberChartAccessible()
{
    // Registered interfaces belong to Qt's accessibility cache, and the hash holds only their ids,
    // so the cells must be deleted through the cache.
    for (const QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
}

NumberChart* NumberChartAccessible::chart() const { return static_cast<NumberChart*>(widget()); }

QString NumberChartAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Description)
        return chart()->basisText();
    return QAccessibleWidget::text(t);
}

int NumberChartAccessible::rowCount() const { return NumberChart::kNumbers; }

QString NumberChartAccessible::cellText(int row, int column) const
{
    if (row < 0) {
        switch (column) {
        case 0: return NumberChart::numberHeader();
        case 1: return NumberChart::setsHeader();
        default: return NumberChart::drawsHeader();
        }
    }
    // Rows count from 0 and numbers from 1, while the tallies are indexed by row: row 4 shows
    // number 5 and reads both counts at index 4.
    const auto k = static_cast<std::size_t>(row);
    const NumberChart::Tally& tally = chart()->tally();
    switch (column) {
    case 0: return QString::number(row + 1);
    case 1: return QString::number(tally.inSets.at(k));
    default: return QString::number(tally.inDraws.at(k));
    }
}

QRect NumberChartAccessible::cellRect(int row, int column) const
{
    const NumberChart* c = chart();
    QRect local;
    if (row < 0) {
        local = QRect(0, 0, c->width(), c->numberColumn(1).top());
    } else {
        const QRect group = c->numberColumn(row + 1);
        // Number, sets and draws side by side within the number's column.
        const int third = group.width() / kColumns;
        // Integer division can leave spare pixels: a column 20 wide gives cells 6 wide at 0, 6 and
        // 12, and the last 2 pixels belong to none.
        local = QRect(group.left() + third * column, group.top(), third, group.height());
    }
    return QRect(c->mapToGlobal(local.topLeft()), local.size());
}

QAccessibleInterface* NumberChartAccessible::cell(int row, int column) const
{
    if (row < -1 || row >= rowCount() || column < 0 || column >= kColumns)
        return nullptr;
    // The header takes keys 0 to 2 and row 0 begins at 3, so a key equals the child index: row 4,
    // column 2 gives 17.
    const int key = (row + 1) * kColumns + column;
    if (const auto found = m_cells.constFind(key); found != m_cells.constEnd())
        return QAccessible::accessibleInterface(found.value());
    auto* made = new NumberChartCellAccessible(chart(), row, column);
    m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

QAccessibleInterface* NumberChartAccessible::cellAt(int row, int column) const
{
    // The private lookup accepts row -1, so the header is shut out of table coordinates here.
    return row >= 0 ? cell(row, column) : nullptr;
}

QAccessibleInterface* NumberChartAccessible::headerCell(int column) const { return cell(-1, column); }

// The header row first, then the rows of the numbers, as a reader walks a table.
int NumberChartAccessible::childCount() const { return (rowCount() + 1) * kColumns; }

QAccessibleInterface* NumberChartAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Undoes the key: index 17 gives 17 / 3 - 1 = row 4 and 17 % 3 = column 2.
    return cell(index / kColumns - 1, index % kColumns);
}

int NumberChartAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (child == nullptr || child->parent() != this)
        return -1;
    const QAccessibleTableCellInterface* c = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (c == nullptr)
        return -1;
    return (c->rowIndex() + 1) * kColumns + c->columnIndex();
}

QAccessibleInterface* NumberChartAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* c = child(i);
        if (c != nullptr && c->rect().contains(x, y))
            return c;
    }
    return nullptr;
}

void* NumberChartAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}
