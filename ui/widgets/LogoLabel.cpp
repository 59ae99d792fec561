#include "ui/widgets/LogoLabel.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QtMath>

namespace {
constexpr char16_t kLogoResource[] = u":/soruveka-logo.pic";
}  // namespace

LogoLabel::LogoLabel(const QColor& ground, QWidget* parent) : QLabel(parent), m_ground(ground)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
    setPixmap(paintedAt(devicePixelRatioF(), m_ground));
}

QPixmap LogoLabel::paintedAt(qreal devicePixelRatio, const QColor& ground)
{
    QPicture picture;
    picture.load(QString::fromUtf16(kLogoResource));
    const QSize device(qCeil(kWidthPx * devicePixelRatio), qCeil(kHeightPx * devicePixelRatio));
    QImage image(device, QImage::Format_ARGB32);
    image.fill(ground);
    {
        QPainter painter(&image);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.drawPicture(0, 0, picture);
    }
    // Only the untouched ground becomes transparent; the soft edges keep the blend
    // with it, which matches the window behind.
    const QRgb key = ground.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

void LogoLabel::paintEvent(QPaintEvent* event)
{
    // The ratio changes when the window moves to a screen of another scale.
    const qreal ratio = devicePixelRatioF();
    if (!qFuzzyCompare(pixmap().devicePixelRatio(), ratio))
        setPixmap(paintedAt(ratio, m_ground));
    QLabel::paintEvent(event);
}
