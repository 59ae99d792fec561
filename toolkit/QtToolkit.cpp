#include "toolkit/QtToolkit.h"

#include "toolkit/Twips.h"
#include "toolkit/WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

// The program's texts break lines with CR LF; the label breaks them at LF, and
// would show a lone CR as a glyph.
QString withLabelLineBreaks(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral(u"\r\n"), QStringLiteral(u"\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

QMessageBox::Icon shownIconOf(Toolkit::BoxIcon icon)
{
    switch (icon) {
    case Toolkit::BoxIcon::Information: return QMessageBox::Information;
    case Toolkit::BoxIcon::Warning: return QMessageBox::Warning;
    case Toolkit::BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QSize screenSizePx()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->size() : QSize();
}

// A window is centred at its load, before it is shown; on X11 the size of the
// frame that the window manager adds becomes known only after the window is
// mapped. Until the window is first activated, this places it again whenever
// its outer size turns out different from the one it was centred with.
class FrameWatcher final : public QObject {
public:
    FrameWatcher(QWidget& window, QSize centredWith) : QObject(&window), m_window(window), m_centredWith(centredWith)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // The platform may learn the frame only after the show event.
            QMetaObject::invokeMethod(this, &FrameWatcher::placeAgainIfFrameChanged, Qt::QueuedConnection);
            placeAgainIfFrameChanged();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            placeAgainIfFrameChanged();
            break;
        case QEvent::WindowActivate:
            placeAgainIfFrameChanged();
            m_window.removeEventFilter(this);
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

    void placeAgainIfFrameChanged()
    {
        const QSize outer = m_window.frameGeometry().size();
        if (outer == m_centredWith)
            return;
        m_centredWith = outer;
        placeCentred(m_window);
    }

private:
    QWidget& m_window;
    QSize m_centredWith;
};

}  // namespace

void QtToolkit::messageBox(QWidget* parent, const QString& text, const QString& title, BoxIcon icon,
                           const QString& spokenNote)
{
    // The box is the parent's child: deleted while the box is up, the parent takes
    // it along, and the pointer tells.
    const QPointer<QMessageBox> box =
        new QMessageBox(shownIconOf(icon), title, withLabelLineBreaks(text), QMessageBox::Ok, parent);
    box->setAccessibleDescription(spokenNote);
    // No icon is set for the whole application, so the box takes one of its own.
    box->setWindowIcon(parent != nullptr ? parent->window()->windowIcon() : m_boxIcon);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Ok);
    // Esc and the close box end the box as OK does; the answer is never looked at.
    box->setEscapeButton(QMessageBox::Ok);
    box->exec();
    delete box;
}

Toolkit::Answer QtToolkit::askYesNo(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, withLabelLineBreaks(text), QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setWindowIcon(parent != nullptr ? parent->window()->windowIcon() : m_boxIcon);
    box.setTextFormat(Qt::PlainText);
    // A slip of Enter never removes anything.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

QString QtToolkit::saveFileName(QWidget* parent, const QString& title, const QString& suggestedPath,
                                const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, suggestedPath, filter);
}

QString QtToolkit::openFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

void QtToolkit::clearClipboard()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear();
}

void QtToolkit::setClipboardText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void QtToolkit::registerHelpFile(const QString& path)
{
    // Only remembered: nothing in the program opens the help file.
    m_helpFile = path;
}

QSize QtToolkit::screenSizeTwips() const
{
    return pxToTwips(screenSizePx());
}

void QtToolkit::centreWindow(QWidget& window)
{
    // A window whose layout fixes its size (around a menu bar) has its size only once
    // the layout has run, which showing it would do later; centred before, it would
    // open by the default size's measure, off to the lower right.
    if (!window.isVisible()) {
        window.ensurePolished();
        if (QLayout* layout = window.layout())
            layout->activate();
    }
    placeCentred(window);
    if (!window.isVisible())
        new FrameWatcher(window, window.frameGeometry().size());
}

void QtToolkit::processEvents()
{
    QCoreApplication::processEvents();
}

void QtToolkit::beep()
{
    QApplication::beep();
}
