// Paints the icons of the settings window and its two look-up windows, each at
// 48 x 48, 32 x 32 and 16 x 16 pixels in the 16 colours of the classic palette
// (48 for window managers that draw window icons large), and writes
// them as PNG files into the folder given as the only argument.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QTransform>
#include <QVector>
#include <QtGlobal>

#include <cstdio>
#include <functional>

namespace {

// The classic 16 colours, and full transparency.
const QVector<QRgb> kPalette{
    qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),     qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255), qRgb(255, 255, 255),
    qRgba(0, 0, 0, 0),
};
const QColor kBlack(0, 0, 0);
const QColor kMaroon(128, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kOlive(128, 128, 0);
const QColor kNavy(0, 0, 128);
const QColor kWhite(255, 255, 255);

// Drawing is done on a 32-unit square; the painter scales it to the icon size.
using Scene = std::function<void(QPainter&, int size)>;

// One ruler lying along the diagonal from (2, 30) to (30, 2) turned by `angle` degrees.
void ruler(QPainter& p, double angle, int size)
{
    p.save();
    p.translate(16, 16);
    p.rotate(angle);
    const QRectF body(-15, -3.5, 30, 7);
    p.setPen(QPen(kBlack, 32.0 / size));
    p.setBrush(kYellow);
    p.drawRect(body);
    // Scale marks along one edge, a long one every fifth.
    const int marks = size >= 32 ? 14 : 7;
    const double step = 28.0 / marks;
    for (int i = 1; i < marks; ++i) {
        const double x = -14 + i * step;
        const double length = (size >= 32 && i % 5 == 0) || (size < 32 && i % 2 == 0) ? 3.5 : 2.0;
        p.drawLine(QPointF(x, -3.5), QPointF(x, -3.5 + length));
    }
    p.restore();
}

void settingsIcon(QPainter& p, int size)
{
    p.fillRect(QRectF(0, 0, 32, 32), kSilver);
    p.setPen(QPen(kGrey, 32.0 / size));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 31, 31));
    ruler(p, 45, size);
    ruler(p, -45, size);
}

// A drop of blood with a white gleam, over the corner of a white card.
void bloodIcon(QPainter& p, int size)
{
    p.setPen(QPen(kGrey, 32.0 / size));
    p.setBrush(kWhite);
    p.drawRect(QRectF(14, 18, 16, 12));
    p.setPen(QPen(kBlack, 32.0 / size));
    p.drawLine(QPointF(17, 22), QPointF(27, 22));
    p.drawLine(QPointF(17, 26), QPointF(24, 26));

    QPainterPath drop;
    drop.moveTo(12, 2);
    drop.cubicTo(14, 9, 22, 14, 22, 21);
    drop.arcTo(QRectF(2, 11, 20, 20), 0, -180);
    drop.cubicTo(2, 14, 10, 9, 12, 2);
    p.setPen(QPen(kMaroon, 32.0 / size));
    p.setBrush(kRed);
    p.drawPath(drop);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawEllipse(QRectF(6, 17, 3.5, 6));
}

// A calendar page: two rings, a navy band for the year, a grid of days.
void eraIcon(QPainter& p, int size)
{
    const double pen = 32.0 / size;
    p.setPen(QPen(kBlack, pen));
    p.setBrush(kWhite);
    p.drawRect(QRectF(3, 5, 26, 25));
    p.setBrush(kNavy);
    p.drawRect(QRectF(3, 5, 26, 8));
    p.setPen(QPen(kGrey, pen));
    const int columns = size >= 32 ? 4 : 2;
    for (int c = 1; c < columns; ++c) {
        const double x = 3 + 26.0 * c / columns;
        p.drawLine(QPointF(x, 13), QPointF(x, 30));
    }
    for (int r = 1; r < 3; ++r) {
        const double y = 13 + 17.0 * r / 3;
        p.drawLine(QPointF(3, y), QPointF(29, y));
    }
    p.setPen(QPen(kBlack, pen));
    p.setBrush(kOlive);
    p.drawRect(QRectF(9, 2, 3, 6));
    p.drawRect(QRectF(20, 2, 3, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRect(QRectF(3 + 26.0 / columns * (columns - 1) + pen, 13 + pen, 26.0 / columns - 2 * pen, 17.0 / 3 - 2 * pen));
}

QImage paint(const Scene& scene, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.scale(size / 32.0, size / 32.0);
        scene(p, size);
    }
    return image.convertToFormat(QImage::Format_Indexed8, kPalette, Qt::ThresholdDither | Qt::AvoidDither);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const struct {
        const char* name;
        Scene scene;
    } icons[] = {{"frmSetting", settingsIcon}, {"frmBrad", bloodIcon}, {"frmgokan", eraIcon}};
    for (const auto& icon : icons) {
        for (int size : {48, 32, 16}) {
            const QString path = folder + QStringLiteral("/") + QString::fromLatin1(icon.name) + QStringLiteral("-")
                               + QString::number(size) + QStringLiteral(".png");
            if (!paint(icon.scene, size).save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
