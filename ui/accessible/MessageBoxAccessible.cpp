#include "ui/accessible/MessageBoxAccessible.h"

#include <QMessageBox>

MessageBoxAccessible::MessageBoxAccessible(QMessageBox* box) : QAccessibleWidget(box, roleFor(*box)) {}

QMessageBox* MessageBoxAccessible::box() const { return static_cast<QMessageBox*>(widget()); }

QAccessible::Role MessageBoxAccessible::roleFor(const QMessageBox& box)
{
    switch (box.icon()) {
    case QMessageBox::Warning:
    case QMessageBox::Critical:
        return QAccessible::AlertMessage;
    case QMessageBox::NoIcon:
    case QMessageBox::Information:
    case QMessageBox::Question:
        break;
    }
    return QAccessible::Dialog;
}

QString MessageBoxAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return box()->windowTitle();
    case QAccessible::Description:
        // Readers read a dialog's labels as it opens, and its description with them.
        return box()->accessibleDescription();
    default:
        break;
    }
    return QAccessibleWidget::text(t);
}
