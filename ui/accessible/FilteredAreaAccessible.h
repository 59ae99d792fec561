#pragma once

#include <QAccessibleWidget>
#include <QList>

class FilteredArea;

// The accessible side of a FilteredArea: a grouping whose children are its
// child widgets in creation order, less those left out.
class FilteredAreaAccessible : public QAccessibleWidget {
public:
    explicit FilteredAreaAccessible(FilteredArea* area);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QWidget*> shownChildren() const;
};
