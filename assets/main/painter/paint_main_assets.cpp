// Paints the main window's logo and the program icon into the folder given as
// the first argument:
//   soruveka-logo.pic  the logo as vector drawing commands (a QPicture) for a
//                      200 x 100 picture; the program paints it at the screen's
//                      pixel ratio, so it stays sharp on any scale
//   soruveka-logo.png  the same at 1x, for looking at
//   soruveka-16.png, -32, -48, -256  the target icon, each painted at its size
//   soruveka.ico       the same four sizes in one Windows icon file, for the
//                      executable's icon resource (program/soruveka.rc)
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen paint_main_assets <dir>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPolygonF>
#include <QTransform>
#include <QtMath>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLogoWidth = 200;
constexpr int kLogoHeight = 100;
// The background of the main window; the logo is painted over it and the colour
// is then made transparent, so soft edges blend into the window.
const QColor kKey(0xC0, 0xFF, 0xC0);

const QColor kOrange(0xFF, 0x8C, 0x1A);
const QColor kOrangeDark(0xC8, 0x5A, 0x00);
const QColor kBlue(0x00, 0x20, 0xD0);
const QColor kBlueDark(0x00, 0x08, 0x60);
const QColor kRed(0xE0, 0x00, 0x10);
const QColor kRedDark(0x70, 0x00, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kIconRed(0xFF, 0x00, 0x00);

QFont letterFont()
{
    QFont f(QStringLiteral(u"Liberation Serif"));
    f.setBold(true);
    f.setPixelSize(100);
    return f;
}

// The outline of `text` in the letter face, its ink box moved to the origin.
QPainterPath textPath(const QString& text)
{
    QPainterPath path;
    path.addText(0, 0, letterFont(), text);
    const QRectF box = path.boundingRect();
    return path.translated(-box.topLeft());
}

// `path` squeezed so that its ink box fills `target`.
QPainterPath fit(const QPainterPath& path, const QRectF& target)
{
    const QRectF box = path.boundingRect();
    QTransform t;
    t.translate(target.left(), target.top());
    t.scale(target.width() / box.width(), target.height() / box.height());
    t.translate(-box.left(), -box.top());
    return t.map(path);
}

// `path` laid onto the four corners of `quad` (top left, top right, bottom right, bottom left).
QPainterPath onto(const QPainterPath& path, const QPolygonF& quad)
{
    const QRectF box = path.boundingRect();
    const QPolygonF from{box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    QTransform t;
    if (!QTransform::quadToQuad(from, quad, t))
        return path;
    return t.map(path);
}

QPainterPath starBurst(QPointF centre, qreal outer, qreal inner, int points)
{
    QPolygonF star;
    for (int i = 0; i < points * 2; ++i) {
        const qreal r = i % 2 == 0 ? outer : inner;
        const qreal a = M_PI * i / points;
        star << centre + QPointF(r * qCos(a), r * qSin(a));
    }
    star << star.first();
    QPainterPath path;
    path.addPolygon(star);
    return path;
}

void letters(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& edge, qreal edgeWidth)
{
    p.setPen(QPen(edge, edgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

// The letters are recorded as outlines, so the picture needs no font to be shown.
QPicture recordLogo()
{
    QPicture picture;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // The orange panel in perspective: tall at the left, narrowing to the right.
    const QPolygonF panel{QPointF(2, 10), QPointF(104, 34), QPointF(104, 68), QPointF(2, 92)};
    p.setPen(QPen(kOrangeDark, 1.5));
    p.setBrush(kOrange);
    p.drawPolygon(panel);

    // SORU on the panel, following its perspective.
    const QPolygonF lettersQuad{QPointF(8, 20), QPointF(98, 39), QPointF(98, 63), QPointF(8, 82)};
    letters(p, onto(textPath(QStringLiteral(u"SORU")), lettersQuad), kBlue, kBlueDark, 1.2);

    // The small white burst where the panel ends.
    const QPainterPath burst = starBurst(QPointF(108, 51), 11, 4.5, 8);
    p.setPen(QPen(kOrangeDark, 1.0));
    p.setBrush(Qt::white);
    p.drawPath(burst);

    // VEK in red, and the final A much larger.
    letters(p, fit(textPath(QStringLiteral(u"VEK")), QRectF(120, 47, 48, 33)), kRed, kRedDark, 1.0);
    letters(p, fit(textPath(QStringLiteral(u"A")), QRectF(163, 8, 35, 72)), kRed, kRedDark, 1.2);
    p.end();
    // Played back, a picture is placed by its bounding rectangle unless it has one
    // of its own: the whole 200 x 100 picture.
    picture.setBoundingRect(QRect(0, 0, kLogoWidth, kLogoHeight));
    return picture;
}

// As the program shows it at 1x: painted over the window's colour, which is then
// made transparent.
QImage paintLogo(const QPicture& picture)
{
    QImage image(kLogoWidth, kLogoHeight, QImage::Format_ARGB32);
    image.fill(kKey);
    {
        QPainter p(&image);
        p.drawPicture(0, 0, picture);
    }
    const QRgb key = kKey.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

// The target: bands from the rim inwards, yellow and red in turn, ending in a
// red centre that is half again as wide as a ring; a black line runs round the
// rim and between neighbouring bands. Small icons have fewer bands.
struct Band {
    qreal outer;  // radius in pixels
    QColor color;
};

std::vector<Band> targetBands(int size)
{
    const int bands = size < 32 ? 4 : 6;
    const qreal rim = size / 2.0;
    const qreal unit = rim / (bands - 1 + 1.5);
    std::vector<Band> result;
    for (int b = 0; b < bands; ++b)
        result.push_back(Band{rim - unit * b, b % 2 == 0 ? kYellow : kIconRed});
    return result;
}

QImage paintIcon(int size)
{
    const std::vector<Band> bands = targetBands(size);
    const qreal outline = qMax<qreal>(1.0, size / 32.0);
    const qreal centre = size / 2.0;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (size <= 32) {
        // Hard edges, decided at each pixel's centre, so the rings stay round and
        // the icon keeps to four colours.
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const qreal d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
                QColor color = Qt::transparent;
                for (const Band& band : bands) {
                    if (d < band.outer)
                        color = d >= band.outer - outline ? QColor(Qt::black) : band.color;
                }
                image.setPixelColor(x, y, color);
            }
        }
        return image;
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal inset = outline / 2;
    for (const Band& band : bands) {
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(centre, centre), band.outer - inset, band.outer - inset);
        p.setBrush(band.color);
        p.drawEllipse(QPointF(centre, centre), band.outer - outline, band.outer - outline);
    }
    return image;
}

bool saveImage(const QImage& image, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

void appendLittleEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A Windows icon file whose images are PNG streams, which Windows reads at every
// size since Vista: a 6-byte header, one 16-byte entry per image, then the images.
bool saveIco(const std::vector<QImage>& images, const QDir& dir, const QString& name)
{
    static constexpr int kHeaderBytes = 6;
    static constexpr int kEntryBytes = 16;
    static constexpr int kLargestByteSize = 255;  // 256 is written as 0
    std::vector<QByteArray> streams;
    for (const QImage& image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return false;
        streams.push_back(png);
    }
    QByteArray ico;
    appendLittleEndian(ico, 0, 2);  // reserved
    appendLittleEndian(ico, 1, 2);  // an icon, not a cursor
    appendLittleEndian(ico, static_cast<quint32>(images.size()), 2);
    quint32 offset = kHeaderBytes + kEntryBytes * static_cast<quint32>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int side = images[i].width();
        appendLittleEndian(ico, side > kLargestByteSize ? 0 : static_cast<quint32>(side), 1);
        appendLittleEndian(ico, side > kLargestByteSize ? 0 : static_cast<quint32>(side), 1);
        appendLittleEndian(ico, 0, 1);   // no palette
        appendLittleEndian(ico, 0, 1);   // reserved
        appendLittleEndian(ico, 1, 2);   // colour planes
        appendLittleEndian(ico, 32, 2);  // bits per pixel
        appendLittleEndian(ico, static_cast<quint32>(streams[i].size()), 4);
        appendLittleEndian(ico, offset, 4);
        offset += static_cast<quint32>(streams[i].size());
    }
    for (const QByteArray& stream : streams)
        ico.append(stream);
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size() || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: paint_main_assets <output folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QPicture logo = recordLogo();  // QPicture::save is not const
    const QString logoPath = dir.filePath(QStringLiteral(u"soruveka-logo.pic"));
    bool ok = logo.save(logoPath);
    std::printf("%s\n", qPrintable(logoPath));
    ok = saveImage(paintLogo(logo), dir, QStringLiteral(u"soruveka-logo.png")) && ok;
    std::vector<QImage> icons;
    for (int size : {16, 32, 48, 256}) {
        icons.push_back(paintIcon(size));
        ok = saveImage(icons.back(), dir, QStringLiteral(u"soruveka-%1.png").arg(size)) && ok;
    }
    ok = saveIco(icons, dir, QStringLiteral(u"soruveka.ico")) && ok;
    return ok ? 0 : 1;
}
