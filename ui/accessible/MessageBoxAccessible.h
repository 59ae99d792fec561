#pragma once

#include <QAccessibleWidget>

class QMessageBox;

// A message box as screen readers meet it: an alert only when it warns (the warning or
// critical icon), otherwise a dialog, so that a box that informs is not announced as a
// warning. Named by its title; described by its text where readers would not read
// its label, then by its own accessible description, which says what it does not show.
class MessageBoxAccessible : public QAccessibleWidget {
public:
    explicit MessageBoxAccessible(QMessageBox* box);

    QString text(QAccessible::Text t) const override;

    static QAccessible::Role roleFor(const QMessageBox& box);
    // The fewest blank-separated words with which readers read a dialog's label.
    static constexpr int kWordsReadAsLabel = 3;

private:
    QMessageBox* box() const;
};
