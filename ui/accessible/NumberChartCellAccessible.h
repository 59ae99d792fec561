/*
 * Declares a lightweight accessible object for a single place in the chart's table, fixed by a row
 * and column given at construction. It has no children and keeps neither text nor geometry, only a
 * guarded pointer through which it reaches the chart's interface when asked.
 */
#pragma once

#include <QAccessible>
#include <QPointer>

class NumberChart;
class NumberChartAccessible;

// One cell of the number chart's table, or one of its column headers (row -1). It
// reads its text from the chart each time it is asked, so it never goes stale.
class NumberChartCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The chart is not owned. Nothing is checked here: the caller passes a row from -1 up and a
    // column within the table.
    NumberChartCellAccessible(NumberChart* chart, int row, int column);

    bool isValid() const override;
    // No QObject stands behind a cell, so its maker has to register it with QAccessible and keep
    // the id to find it again.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override { return {}; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    NumberChartAccessible* chartInterface() const;

    // Becomes null by itself when the widget is destroyed, which is what the validity check relies
    // on.
    QPointer<NumberChart> m_chart;
    int m_row = 0;
    int m_column = 0;
};
