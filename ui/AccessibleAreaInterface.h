#pragma once

#include <QAccessibleWidget>
#include <QList>

class AccessibleArea;

// The accessible side of an AccessibleArea: a grouping whose children are its
// child widgets in creation order, less those left out.
class AccessibleAreaInterface : public QAccessibleWidget {
public:
    explicit AccessibleAreaInterface(AccessibleArea* area);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QWidget*> shownChildren() const;
};
