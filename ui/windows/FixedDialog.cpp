/*
 * Builds a window's title bar, icon, font and size from one Frame value, then swallows a plain
 * Escape before QDialog can reject on it.
 */
#include "ui/windows/FixedDialog.h"

#include "toolkit/Twips.h"
#include "ui/design/Fonts.h"

#include <QIcon>
#include <QKeyEvent>

FixedDialog::FixedDialog(const Frame& frame, QWidget* parent) : QDialog(parent)
{
    const QString name = QString::fromUtf16(frame.name);
    setObjectName(name);
    setWindowTitle(QString::fromUtf16(frame.title));
    // CustomizeWindowHint switches off the default title bar hints, so each wanted part has to be
    // named.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint;
    if (frame.minimizeBox == MinimizeBox::With)
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    QIcon icon;
    for (const char16_t* size : kIconSizes)
        icon.addFile(QStringLiteral(":/") + name + u'-' + QString::fromUtf16(size) + QStringLiteral(".png"));
    setWindowIcon(icon);
    setFont(gothicFont(frame.fontPt));
    // isEmpty() holds when either side is zero or less, so a size with one side missing fixes
    // nothing.
    if (!frame.fixedSizeTwips.isEmpty())
        setFixedSize(twipsSize(frame.fixedSizeTwips.width(), frame.fixedSizeTwips.height()));
}

void FixedDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
