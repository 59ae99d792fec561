#pragma once

#include <QAbstractAnimation>
#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>

// What a window last sent to the screen, its backing store, beside what it
// looks like when every control paints afresh; a control whose repaint was
// missed makes the two differ.
namespace ShownPixels {

// The window's backing store as the screen shows it. A window without an alpha
// channel of its own shows the colour channels as they stand: Qt may keep its
// store with an alpha channel that nothing reads (on Windows
// Format_ARGB32_Premultiplied, copied to the window with BitBlt), and the native
// theme, drawing into the store with GDI, leaves that channel at 0. Converted as
// premultiplied pixels those would turn black, a look no user sees, so the
// pixels of such a window are read as RGB32, which keeps every colour bit.
inline QImage onScreen(QWidget& window)
{
    const auto* image = window.backingStore() ? dynamic_cast<const QImage*>(window.backingStore()->paintDevice()) : nullptr;
    if (image == nullptr)
        return QImage();
    QImage shown = image->copy(QRect(QPoint(), window.size()));
    const bool windowHasAlpha = window.windowHandle() != nullptr && window.windowHandle()->format().hasAlpha();
    const bool argb32Layout = shown.format() == QImage::Format_ARGB32_Premultiplied ||
                              shown.format() == QImage::Format_ARGB32 || shown.format() == QImage::Format_RGB32;
    if (!windowHasAlpha && argb32Layout && shown.reinterpretAsFormat(QImage::Format_RGB32))
        return shown;
    return shown.convertToFormat(QImage::Format_RGB32);
}

struct Frames {
    QImage shown;          // what the window showed
    QImage paintedAfresh;  // the same window once every control has painted again
};

// The window's last frame, then the window repainted whole, both read from its
// backing store. The fresh paint goes the way every frame goes, into the same
// store, rather than through QWidget::render() into an image of its own: on
// Windows the native theme draws straight into the store's device context and
// Qt blends text differently there, so a rendered image differs from any frame,
// a correct one too. Every control of the window has painted once more afterwards.
inline Frames shownThenPaintedAfresh(QWidget& window)
{
    Frames frames;
    frames.shown = onScreen(window);
    window.repaint();
    frames.paintedAfresh = onScreen(window);
    return frames;
}

// Waits, up to the deadline, until the style animates no control of the window,
// and says whether it came to that. The Windows style fades a control into a new
// state (an option checked, a button pressed, the mouse over it) over about 100 ms
// of real time, on timers of its own that the fake clock does not drive; until the
// fade is over, each paint of the control shows a step between the old look and
// the new one, depending on the moment. Its animations are QAbstractAnimation
// children of the controls they animate. The repaint that the last step of a fade
// asked for is done before this returns.
inline bool settled(QWidget& window, int deadlineMs = 5000)
{
    const bool over = QTest::qWaitFor(
        [&window] {
            const QList<QAbstractAnimation*> animations = window.findChildren<QAbstractAnimation*>();
            return std::none_of(animations.begin(), animations.end(), [](const QAbstractAnimation* animation) {
                return animation->state() == QAbstractAnimation::Running;
            });
        },
        deadlineMs);
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    return over;
}

}  // namespace ShownPixels
