#pragma once

#include <QAccessibleWidget>
#include <QHash>

class NumberChart;

// The number chart as a screen reader meets it: a table of 31 rows, one a number,
// with the number, its count in the kept sets and its count in the entered draws,
// under three column headers; its description says what the counts rest on. The
// cells are made when first asked for and live as long as the chart's interface.
class NumberChartAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    static constexpr int kColumns = 3;

    explicit NumberChartAccessible(NumberChart* chart);
    ~NumberChartAccessible() override;

    NumberChart* chart() const;
    // The text of a cell; row -1 is the header row.
    QString cellText(int row, int column) const;
    QRect cellRect(int row, int column) const;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return cellText(-1, column); }
    QString rowDescription(int row) const override { return cellText(row, 0); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kColumns; }
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    QAccessibleInterface* headerCell(int column) const;

private:
    QAccessibleInterface* cell(int row, int column) const;

    mutable QHash<int, QAccessible::Id> m_cells;  // key: (row + 1) * kColumns + column
};
