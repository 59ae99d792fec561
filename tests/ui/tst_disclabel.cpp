#include "ui/design/Fonts.h"
#include "ui/widgets/DiscLabel.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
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

private slots:
    void initTestCase() { installFontSubstitutions(); }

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
        QCOMPARE(Rendered(cached), Rendered(plain));
        if (changedTo.isEmpty())
            return;
        plain.setText(changedTo);
        cached.setText(changedTo);
        QCOMPARE(Rendered(cached), Rendered(plain));
        // A change of font or colour shows as well.
        for (QLabel* label : std::initializer_list<QLabel*>{&plain, &cached}) {
            label->setFont(gothicFont(9.75));
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Qt::red);
            label->setPalette(palette);
        }
        QCOMPARE(Rendered(cached), Rendered(plain));
    }
};

QTEST_MAIN(TestDiscLabel)
#include "tst_disclabel.moc"
