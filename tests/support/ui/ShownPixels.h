#pragma once

#include <QBackingStore>
#include <QImage>
#include <QWidget>

// What a window last sent to the screen, its backing store, beside what it
// looks like when every control paints afresh; a control whose repaint was
// missed makes the two differ.
namespace ShownPixels {

inline QImage onScreen(QWidget& window)
{
    const auto* image = window.backingStore() ? dynamic_cast<const QImage*>(window.backingStore()->paintDevice()) : nullptr;
    return image ? image->copy(QRect(QPoint(), window.size())).convertToFormat(QImage::Format_RGB32) : QImage();
}

inline QImage paintedAfresh(QWidget& window)
{
    QImage image(window.size(), QImage::Format_RGB32);
    window.render(&image);
    return image;
}

}  // namespace ShownPixels
