/*
 * Answers a reader's questions about one table cell by passing them on to the chart's own
 * interface. That interface is looked up anew on each call and supplies the text, rectangle,
 * window and header, while this object adds the role and state. When the chart or its interface is
 * gone, the answers are empty or null.
 */
#include "ui/accessible/NumberChartCellAccessible.h"

#include "ui/accessible/NumberChartAccessible.h"
#include "ui/widgets/NumberChart.h"

#include <QWidget>

NumberChartCellAccessible::NumberChartCellAccessible(NumberChart* chart, int row, int column)
    : m_chart(chart), m_row(row), m_column(column)
{
}

bool NumberChartCellAccessible::isValid() const { return !m_chart.isNull(); }

NumberChartAccessible* NumberChartCellAccessible::chartInterface() const
{
    if (m_chart.isNull())
        return nullptr;
    // The cast yields null if the widget is served by another kind of interface, so callers check
    // the result even while the chart exists.
    return dynamic_cast<NumberChartAccessible*>(QAccessible::queryAccessibleInterface(m_chart.data()));
}

QWindow* NumberChartCellAccessible::window() const
{
    const NumberChartAccessible* table = chartInterface();
    return table != nullptr ? table->window() : nullptr;
}

QAccessibleInterface* NumberChartCellAccessible::parent() const { return chartInterface(); }
QAccessibleInterface* NumberChartCellAccessible::table() const { return chartInterface(); }

QString NumberChartCellAccessible::text(QAccessible::Text t) const
{
    const NumberChartAccessible* table = chartInterface();
    if (table == nullptr || t != QAccessible::Name)
        return QString();
    return table->cellText(m_row, m_column);
}

QRect NumberChartCellAccessible::rect() const
{
    const NumberChartAccessible* table = chartInterface();
    return table != nullptr ? table->cellRect(m_row, m_column) : QRect();
}

QAccessible::Role NumberChartCellAccessible::role() const
{
    return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State NumberChartCellAccessible::state() const
{
    QAccessible::State s;
    s.readOnly = true;
    // A cell has no widget of its own, so it counts as invisible whenever its chart does.
    if (m_chart.isNull() || !m_chart->isVisible())
        s.invisible = true;
    return s;
}

void* NumberChartCellAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Column headers are not offered as table cells, as their row of -1 is no data row.
    if (t == QAccessible::TableCellInterface && m_row >= 0)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

QList<QAccessibleInterface*> NumberChartCellAccessible::columnHeaderCells() const
{
    const NumberChartAccessible* table = chartInterface();
    if (table == nullptr)
        return {};
    return {table->headerCell(m_column)};
}
