#pragma once

#include <QAccessibleWidget>

class DiscShape;

// A number disc as a screen reader meets it: a check box that the user cannot
// toggle, named by its number and checked while the disc is lit.
class DiscShapeAccessible : public QAccessibleWidget {
public:
    explicit DiscShapeAccessible(DiscShape* disc);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    DiscShape* disc() const;
};
