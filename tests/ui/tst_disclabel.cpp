#include "ui/design/Fonts.h"
#include "ui/widgets/DiscLabel.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <initializer_list>

// The number on a disc draws its text from a picture; it must look exactly as a
// plain label would.
class TestDiscLabel : public QObject {
    Q_OBJECT

private:
    // Renders `label` on a light green ground, as the main window shows it.
    static QImage Rendered(QLabel& label)
    {
        QImage image(label.size(), QImage::Format_RGB32);
        image.fill(QColor(0xC0, 0xFF, 0xC0));
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

#ifdef Q_OS_WIN
    // Windows' font engine antialiases text that is drawn into a transparent picture
    // otherwise than text drawn on an opaque ground, and the disc label's picture is
    // transparent: there the plain label is drawn the same way, into a transparent
    // picture laid on the ground, so that text, font, colours, place and every change
    // are still compared pixel for pixel.
    static constexpr bool kTextDrawnAlikeOnEveryGround = false;
#else
    static constexpr bool kTextDrawnAlikeOnEveryGround = true;
#endif

    // What the plain label shows on the same ground.
    static QImage Reference(QLabel& plain)
    {
        if (kTextDrawnAlikeOnEveryGround)
            return Rendered(plain);
        QImage text(plain.size(), QImage::Format_ARGB32_Premultiplied);
        text.fill(Qt::transparent);
        plain.render(&text, QPoint(), QRegion(), QWidget::DrawChildren);
        QImage image(plain.size(), QImage::Format_RGB32);
        image.fill(QColor(0xC0, 0xFF, 0xC0));
        QPainter painter(&image);
        painter.drawImage(QPoint(0, 0), text);
        return image;
    }

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
        if (!kTextDrawnAlikeOnEveryGround)
            qInfo("Windows draws text into a transparent picture otherwise than on an opaque ground: "
                  "the plain label is drawn into one too");
    }

    void paintsAsAPlainLabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("changedTo");
        QTest::newRow("full-width digit") << QStringLiteral(u"１") << QString();
        QTest::newRow("two digits") << QStringLiteral(u"31") << QString();
        QTest::newRow("text changed after a paint") << QStringLiteral(u"９") << QStringLiteral(u"10");
    }
    void paintsAsAPlainLabel()
    {
        QFETCH(QString, text);
        QFETCH(QString, changedTo);
        QLabel plain(text);
        DiscLabel cached(text);
        for (QLabel* label : std::initializer_list<QLabel*>{&plain, &cached}) {
            label->setFont(gothicFont(12.0, true));
            label->setGeometry(0, 0, 27, 27);
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        }
        QImage ground(plain.size(), QImage::Format_RGB32);
        ground.fill(QColor(0xC0, 0xFF, 0xC0));
        QVERIFY(Rendered(plain) != ground);  // the text shows
        QCOMPARE(Rendered(cached), Reference(plain));
        if (changedTo.isEmpty())
            return;
        plain.setText(changedTo);
        cached.setText(changedTo);
        QCOMPARE(Rendered(cached), Reference(plain));
        // A change of font or colour shows as well.
        for (QLabel* label : std::initializer_list<QLabel*>{&plain, &cached}) {
            label->setFont(gothicFont(9.75));
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Qt::red);
            label->setPalette(palette);
        }
        QCOMPARE(Rendered(cached), Reference(plain));
    }
};

QTEST_MAIN(TestDiscLabel)
#include "tst_disclabel.moc"
