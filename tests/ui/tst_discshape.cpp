/*
 * Tests a round widget by setting its values, drawing it and comparing single pixels or whole
 * pictures. Values are read back first, then paint events are counted in a shown window. After
 * that, unshown discs are rendered on white, where a pixel at the centre, on the outline or in a
 * corner tells which look was drawn. The last test grabs a window in which the disc paints its
 * ground and number itself and compares it with the same window painted in separate parts.
 */
#include "predict/RouletteBoard.h"
#include "ui/widgets/DiscLabel.h"
#include "ui/widgets/DiscShape.h"

#include "EventCounter.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

// addColumn and QFETCH carry these enums through Qt's meta-type system, which has to know them.
Q_DECLARE_METATYPE(FillStyle)
Q_DECLARE_METATYPE(BorderStyle)

namespace {

// The pixel tests set these numbers and expect exactly Qt::blue and Qt::red back, so both must
// stand for the pure colours.
constexpr quint32 kBlue = RouletteBoard::kBlue;
constexpr quint32 kRed = RouletteBoard::kRed;

}  // namespace

// The disc shape on its own: the properties read back, and what it paints.
class TestDiscShape : public QObject {
    Q_OBJECT

private slots:
    void propertiesReadBackAsSet()
    {
        DiscShape disc;
        disc.setBorderColor(0x123456);
        disc.setBorderWidth(5);
        disc.setFillColor(0x00FF00);
        disc.setFillStyle(FillStyle::Solid);
        disc.setBorderStyle(BorderStyle::Solid);
        QCOMPARE(disc.borderColor(), quint32{0x123456});
        QCOMPARE(disc.borderWidth(), 5);
        QCOMPARE(disc.fillColor(), quint32{0x00FF00});
        QCOMPARE(disc.fillStyle(), FillStyle::Solid);
        QCOMPARE(disc.borderStyle(), BorderStyle::Solid);
        // The styles keep the numbers of the window design.
        QCOMPARE(static_cast<int>(FillStyle::Solid), 0);
        QCOMPARE(static_cast<int>(FillStyle::Transparent), 1);
        QCOMPARE(static_cast<int>(BorderStyle::Transparent), 0);
        QCOMPARE(static_cast<int>(BorderStyle::Solid), 1);
    }

    void repaintsWhenAValueChanges()
    {
        QWidget host;
        auto* disc = new DiscShape(&host);
        disc->setGeometry(0, 0, 27, 27);
        host.resize(40, 40);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        EventCounter counter(disc, QEvent::Paint);
        // Paints still waiting from the first showing are let through and dropped from the count,
        // so the counts below come from the calls that follow.
        QCoreApplication::processEvents();
        counter.count = 0;

        disc->setBorderColor(kRed);
        QCoreApplication::processEvents();
        QCOMPARE(counter.count, 1);
        disc->setBorderColor(kRed);  // no change, no paint
        disc->setFillStyle(disc->fillStyle());
        QCoreApplication::processEvents();
        QCOMPARE(counter.count, 1);
        disc->setFillColor(kBlue);
        disc->setFillStyle(FillStyle::Solid);
        QCoreApplication::processEvents();
        QCOMPARE(counter.count, 2);  // changes coalesce into one paint
        disc->repaintNow();
        QCOMPARE(counter.count, 3);  // at once, without the event loop
    }

    void paintsFillAndBorder_data()
    {
        QTest::addColumn<FillStyle>("fillStyle");
        QTest::addColumn<BorderStyle>("borderStyle");
        QTest::addColumn<QColor>("centre");
        QTest::addColumn<QColor>("edge");
        const QColor back(Qt::white);
        // The fill colour is blue in every row, so white in the centre shows that a transparent
        // fill ignores it.
        QTest::newRow("open disc: background inside") << FillStyle::Transparent << BorderStyle::Solid << back << QColor(Qt::red);
        QTest::newRow("solid fill") << FillStyle::Solid << BorderStyle::Solid << QColor(Qt::blue) << QColor(Qt::red);
        QTest::newRow("no outline") << FillStyle::Solid << BorderStyle::Transparent << QColor(Qt::blue) << QColor(Qt::blue);
    }
    void paintsFillAndBorder()
    {
        QFETCH(FillStyle, fillStyle);
        QFETCH(BorderStyle, borderStyle);
        QFETCH(QColor, centre);
        QFETCH(QColor, edge);
        DiscShape disc;
        disc.resize(27, 27);
        disc.setBorderColor(kRed);
        disc.setBorderWidth(3);
        disc.setFillColor(kBlue);
        disc.setFillStyle(fillStyle);
        disc.setBorderStyle(borderStyle);
        QImage image(27, 27, QImage::Format_RGB32);
        image.fill(Qt::white);
        // DrawChildren without DrawWindowBackground leaves the white ground alone, so a white
        // pixel here is one the disc did not colour.
        disc.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(image.pixelColor(13, 13), centre);
        QCOMPARE(image.pixelColor(1, 13), edge);      // on the outline, left middle
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));  // outside the circle
    }
    // Discs share the pictures of their looks; each change of a value shows at the
    // next paint, also back to a look drawn before, and a disc of another size
    // gets a picture of its own.
    void everyLookShows()
    {
        // Starts from a fresh white image on each call, so nothing of an earlier look can remain;
        // for a height of 27 it reads row 27 / 2 = 13.
        const auto edgeOf = [](DiscShape& disc) {
            QImage image(disc.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            disc.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image.pixelColor(1, disc.height() / 2);
        };
        DiscShape first;
        first.resize(27, 27);
        first.setBorderWidth(3);
        DiscShape second;
        second.resize(27, 27);
        second.setBorderWidth(3);
        first.setBorderColor(kRed);
        second.setBorderColor(kBlue);
        QCOMPARE(edgeOf(first), QColor(Qt::red));
        QCOMPARE(edgeOf(second), QColor(Qt::blue));
        // The colours swap between two discs of equal size and width: a picture kept for a disc,
        // and not for its look, would still show the old colour.
        first.setBorderColor(kBlue);
        second.setBorderColor(kRed);
        QCOMPARE(edgeOf(first), QColor(Qt::blue));
        QCOMPARE(edgeOf(second), QColor(Qt::red));
        first.setBorderStyle(BorderStyle::Transparent);
        // White, since no fill was set on this disc and the outline is gone.
        QCOMPARE(edgeOf(first), QColor(Qt::white));
        first.setBorderStyle(BorderStyle::Solid);
        QCOMPARE(edgeOf(first), QColor(Qt::blue));

        DiscShape larger;
        larger.resize(60, 60);
        larger.setBorderWidth(3);
        larger.setBorderColor(kRed);
        QImage image(larger.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        larger.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(image.pixelColor(1, 30), QColor(Qt::red));
        // Pixel 58 of 0 to 59 mirrors pixel 1; a picture 27 wide drawn at the left would not reach
        // it.
        QCOMPARE(image.pixelColor(58, 30), QColor(Qt::red));
        QCOMPARE(image.pixelColor(30, 30), QColor(Qt::white));
    }

    // A disc on a plain ground may paint that ground and its number itself; it
    // must look as an open disc over which its number paints on its own, also
    // after the ground's colour, the number's text or its font changes.
    void groundAndCaptionLookAsDrawnApart()
    {
        QWidget host;
        host.resize(40, 40);
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xC0));
        host.setPalette(palette);
        auto* disc = new DiscShape(&host);
        disc->setGeometry(5, 5, 27, 27);
        disc->setBorderColor(kRed);
        disc->setBorderWidth(3);
        auto* label = new DiscLabel(QStringLiteral(u"31"), &host);
        // The label is a sibling of the disc. At (6, 9) in the host it lies at (1, 4) in the disc,
        // an offset that counts when the disc paints the number.
        label->setGeometry(6, 9, 27, 27);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Puts ground and caption back before it returns. The comparisons below need this, because
        // C++ may evaluate the two arguments in either order.
        const auto drawnApart = [&] {
            disc->setGround(DiscShape::Ground::SeeThrough);
            disc->setCaption(nullptr);
            const QImage image = host.grab().toImage();
            disc->setGround(DiscShape::Ground::PlainWindow);
            disc->setCaption(label);
            return image;
        };

        disc->setGround(DiscShape::Ground::PlainWindow);
        disc->setCaption(label);
        // With this attribute Qt paints nothing beneath the disc, so the disc has to fill its
        // corners with the ground colour too.
        QVERIFY(disc->testAttribute(Qt::WA_OpaquePaintEvent));
        // The label's own painting is off, or the number would be drawn twice and its soft edges
        // would come out heavier.
        QVERIFY(!label->updatesEnabled());
        QCOMPARE(host.grab().toImage(), drawnApart());

        palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
        host.setPalette(palette);
        QCOMPARE(host.grab().toImage(), drawnApart());

        // The label does not repaint itself here, so its new text and font have to reach the
        // disc's picture.
        label->setText(QStringLiteral(u"７"));
        label->setFont(QFont(label->font().family(), 14, QFont::Bold));
        QCOMPARE(host.grab().toImage(), drawnApart());

        // Let go, the label paints on its own again.
        disc->setCaption(nullptr);
        QVERIFY(label->updatesEnabled());
        QVERIFY(!label->drawnBy());
    }
};

QTEST_MAIN(TestDiscShape)

#include "tst_discshape.moc"
