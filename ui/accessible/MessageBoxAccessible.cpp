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
    case QAccessible::Description: {
        // Readers give a dialog its description as it opens, and read its labels only
        // when they hold three words or more, which Japanese text written without
        // spaces never does: the text is the description, then the note.
        QString described = box()->text();
        const QString note = box()->accessibleDescription();
        if (!note.isEmpty())
            described += u'\n' + note;
        return described;
    }
    default:
        break;
    }
    return QAccessibleWidget::text(t);
}
