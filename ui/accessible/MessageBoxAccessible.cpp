#include "ui/accessible/MessageBoxAccessible.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>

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
        // Readers read every label of an alert. Of a dialog they say the description as
        // it opens, and read its label as well when the label holds three words or more
        // (Orca): Japanese text, written without spaces, often holds fewer and would go
        // unsaid. The text is the description only then, so that it is said once; the
        // note always follows.
        const QString shown = box()->text();
        const QString note = box()->accessibleDescription();
        QStringList described;
        if (role() == QAccessible::Dialog
            && shown.split(QRegularExpression(QStringLiteral(u"\\s+"), QRegularExpression::UseUnicodePropertiesOption),
                       Qt::SkipEmptyParts).size() < kWordsReadAsLabel)
            described.append(shown);
        if (!note.isEmpty())
            described.append(note);
        return described.join(u'\n');
    }
    default:
        break;
    }
    return QAccessibleWidget::text(t);
}
