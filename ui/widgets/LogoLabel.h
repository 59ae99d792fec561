#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>

// The main window's 200 x 100 logo, painted from its vector source at the pixel
// ratio of the screen the window is on, so that it is as sharp as the text around
// it at any scale. It is painted over `ground`, the colour of the window behind
// it, which is then made transparent, as in a picture with one transparent colour.
class LogoLabel final : public QLabel {
    Q_OBJECT
public:
    static constexpr int kWidthPx = 200;
    static constexpr int kHeightPx = 100;

    explicit LogoLabel(const QColor& ground, QWidget* parent = nullptr);

    // The logo for a screen of `devicePixelRatio` device pixels per logical one:
    // kWidthPx x kHeightPx logical pixels, that many times as many device pixels.
    static QPixmap paintedAt(qreal devicePixelRatio, const QColor& ground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_ground;
};
