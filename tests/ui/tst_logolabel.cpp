#include "FakeClock.h"
#include "RecordingToolkit.h"
#include "ScriptedRandom.h"

#include "profile/ModMain.h"
#include "toolkit/AppServices.h"
#include "ui/design/BgrColor.h"
#include "ui/widgets/LogoLabel.h"
#include "ui/windows/frmLOTO.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <cmath>

Q_DECLARE_METATYPE(qreal)

namespace {

const QColor kGround = colorFromBgr(ModMain::kDefaultBackColor);

// The largest difference of one colour channel between two pixels.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// The logo laid over the window's colour, as the window shows it.
QImage overGround(const QPixmap& logo)
{
    QImage image(logo.size(), QImage::Format_ARGB32);
    image.fill(kGround);
    QImage pixels = logo.toImage().convertToFormat(QImage::Format_ARGB32);
    pixels.setDevicePixelRatio(1);  // device pixel for device pixel
    QPainter painter(&image);
    painter.drawImage(0, 0, pixels);
    return image;
}

}  // namespace

// The logo is painted from its vector source for each pixel ratio, not enlarged.
// The test also runs with QT_SCALE_FACTOR 1.5 and 2 (see CMakeLists.txt).
class tst_LogoLabel : public QObject {
    Q_OBJECT
private slots:
    void paintedAtEachRatio_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << qreal(1);
        QTest::newRow("1.5x") << qreal(1.5);
        QTest::newRow("2x") << qreal(2);
        QTest::newRow("3x") << qreal(3);
    }
    void paintedAtEachRatio()
    {
        QFETCH(qreal, ratio);
        const QPixmap logo = LogoLabel::paintedAt(ratio, kGround);
        QCOMPARE(logo.devicePixelRatio(), ratio);
        QCOMPARE(logo.size(), QSize(qRound(200 * ratio), qRound(100 * ratio)));
        QCOMPARE(logo.deviceIndependentSize(), QSizeF(200, 100));
        const QImage pixels = logo.toImage();
        const auto at = [&](int x, int y) { return pixels.pixel(qFloor(x * ratio), qFloor(y * ratio)); };
        QCOMPARE(qAlpha(at(199, 99)), 0);   // the corner is the transparent colour
        QCOMPARE(qAlpha(at(30, 50)), 255);  // on the panel
        QCOMPARE(qAlpha(at(1, 1)), 0);
    }

    // Twice the pixels carry detail of their own: an enlargement of the 1x logo
    // differs from the 2x one along every edge, while both show the same drawing.
    void twiceAsSharp()
    {
        const QImage one = overGround(LogoLabel::paintedAt(1, kGround));
        const QImage two = overGround(LogoLabel::paintedAt(2, kGround));
        const QImage enlarged = one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        int differing = 0;
        for (int y = 0; y < two.height(); ++y)
            for (int x = 0; x < two.width(); ++x)
                differing += channelDistance(two.pixel(x, y), enlarged.pixel(x, y)) > 48 ? 1 : 0;
        QVERIFY2(differing > 1000, qPrintable(QString::number(differing)));

        const QImage reduced = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qint64 total = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x)
                total += channelDistance(one.pixel(x, y), reduced.pixel(x, y));
        QVERIFY2(total / (one.width() * one.height()) < 12, qPrintable(QString::number(total)));
    }

    // In the main window, on this screen's scale: the picture shown is the one
    // painted for that scale, pixel for pixel.
    void shownAtTheScreensRatio()
    {
        ModMain modMain;
        RecordingToolkit toolkit;
        FakeClock clock;
        ScriptedRandom random;
        const AppServices services{toolkit, clock, random, modMain};
        frmLOTO window(services);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* logo = window.findChild<QLabel*>(QStringLiteral("Image1"));
        QVERIFY(logo != nullptr);
        const qreal ratio = logo->devicePixelRatioF();
        QCOMPARE(ratio, qApp->devicePixelRatio());
        qInfo("device pixel ratio %g", ratio);
        QCOMPARE(logo->size(), QSize(200, 100));

        const QImage shown = logo->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage expected = overGround(LogoLabel::paintedAt(ratio, kGround));
        QCOMPARE(shown.size(), expected.size());
        int worst = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                worst = std::max(worst, channelDistance(shown.pixel(x, y), expected.pixel(x, y)));
        QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
    }
};

QTEST_MAIN(tst_LogoLabel)
#include "tst_logolabel.moc"
