#include "FakeServices.h"
#include "profile/ModMain.h"
#include "tables/EraTable.h"
#include "toolkit/AppServices.h"
#include "toolkit/Twips.h"
#include "ui/design/BgrColor.h"
#include "ui/windows/frmgokan.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>
#include <memory>

class tst_frmgokan : public QObject, protected FakeServices {
    Q_OBJECT
private slots:
    void init();
    void design();
    void boxHoldsTheTable();
    void rowsDoNotWrap();
    void columnsLineUp();
    void typedTextIsGoneAtNextOpening();
    void closeButtonCloses();

private:
    QPlainTextEdit* box() const { return m_window->findChild<QPlainTextEdit*>(QStringLiteral("Text1")); }

    std::unique_ptr<frmgokan> m_window;
};

void tst_frmgokan::init()
{
    m_modMain = ModMain{};
    m_modMain.Back_Color = 0xC0FFC0;
    m_window = std::make_unique<frmgokan>(m_services);
}

void tst_frmgokan::design()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral(u"西暦和暦互換表"));
    QCOMPARE(m_window->size(), twipsSize(6345, 8475));
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_window->palette().color(QPalette::Window), colorFromBgr(0xC0FFC0));
    QCOMPARE(m_toolkit.centred, QList<QWidget*>{m_window.get()});

    QVERIFY(box());
    QCOMPARE(box()->geometry(), twipsRect(255, 135, 5805, 7515));
    QVERIFY(!box()->isReadOnly());
    QCOMPARE(box()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(box()->palette().color(QPalette::Window) != colorFromBgr(0xC0FFC0));

    auto* close = m_window->findChild<QPushButton*>(QStringLiteral("Command1"));
    QCOMPARE(close->text(), QStringLiteral(u"閉じる"));
    QCOMPARE(close->size(), twipsSize(1335, 495));
    QCOMPARE(close->y(), twipsToPx(7815));
    const int outer = pxToTwips(m_window->frameGeometry().width());
    QCOMPARE(close->x(), twipsToPx(outer / 2 - 1335 / 2));
}

void tst_frmgokan::boxHoldsTheTable()
{
    // The box keeps each CR LF as one line break.
    QString expected = EraTable::boxText();
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(box()->toPlainText(), expected);
    QCOMPARE(box()->document()->blockCount(), 62);  // 61 lines and the empty one after the last break
    QCOMPARE(box()->document()->findBlockByNumber(0).text(),
             QStringLiteral(u" 明治　３４年　　西暦　１９０１年　　　　昭和　２７年　　西暦　１９５２年"));
    QCOMPARE(box()->document()->findBlockByNumber(5).text(), QStringLiteral(" "));
    QCOMPARE(box()->document()->findBlockByNumber(61).text(), QString());
}

// A wrapped row would break the columns apart; the box's font is chosen to avoid it.
void tst_frmgokan::rowsDoNotWrap()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QFontMetrics metrics(box()->font());
    const int room = box()->viewport()->width() - 2 * static_cast<int>(box()->document()->documentMargin());
    for (const QString& line : EraTable::boxText().split(QStringLiteral("\r\n")))
        QVERIFY2(metrics.horizontalAdvance(line) <= room, qPrintable(line));
    // As laid out in the box: every row on one line.
    for (QTextBlock block = box()->document()->begin(); block.isValid(); block = block.next()) {
        QVERIFY(block.layout() != nullptr);
        QVERIFY2(block.layout()->lineCount() <= 1, qPrintable(block.text()));
    }
    QVERIFY(box()->font().pixelSize() >= 8);
}

// In the box's font each field of a plain row (era year, Western year, left and
// right) ends at the same x in every plain row.
void tst_frmgokan::columnsLineUp()
{
    const QFont font = box()->font();
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    // What the gaps are made for: an ASCII space is half an ideographic one.
    QCOMPARE(2 * metrics.horizontalAdvance(u' '), metrics.horizontalAdvance(QChar(u'\u3000')));
    const QList<int> whole{0, 13, 30, 44};  // the labelled row and the era-start rows
    QList<int> ends;
    QList<qreal> exactEnds;
    int plainRows = 0;
    for (int row = 0; row < EraTable::kRowCount; ++row) {
        if (EraTable::isSeparator(row) || whole.contains(row))
            continue;
        ++plainRows;
        const QString line = u' ' + EraTable::rowText(row);
        // A field ends where a digit is followed by a space or by the end of the row.
        QList<int> rowEnds;
        QList<qreal> rowExactEnds;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const bool digit = line.at(i).isDigit();
            const bool last = i + 1 == line.size() || line.at(i + 1).isSpace();
            if (digit && last) {
                rowEnds.append(metrics.horizontalAdvance(line.left(i + 1)));
                rowExactEnds.append(exact.horizontalAdvance(line.left(i + 1)));
            }
        }
        QCOMPARE(rowEnds.size(), 4);
        if (ends.isEmpty()) {
            ends = rowEnds;
            exactEnds = rowExactEnds;
            continue;
        }
        QVERIFY2(rowEnds == ends, qPrintable(QStringLiteral("row %1").arg(row)));
        for (int k = 0; k < 4; ++k)
            QVERIFY2(qAbs(rowExactEnds.at(k) - exactEnds.at(k)) < 0.01, qPrintable(QStringLiteral("row %1").arg(row)));
    }
    QCOMPARE(plainRows, 61 - 10 - 4);
}

void tst_frmgokan::typedTextIsGoneAtNextOpening()
{
    m_window->show();
    box()->setFocus();
    QTest::keyClicks(box(), QStringLiteral("memo 2024"));
    QVERIFY(box()->toPlainText().contains(QStringLiteral("memo 2024")));
    m_window->close();
    m_window = std::make_unique<frmgokan>(m_services);
    QVERIFY(!box()->toPlainText().contains(QStringLiteral("memo")));
    QCOMPARE(box()->toPlainText().size(), EraTable::boxText().size() - 61);
}

void tst_frmgokan::closeButtonCloses()
{
    m_window->show();
    box()->setFocus();
    QTest::keyClick(box(), Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    QTest::mouseClick(m_window->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
}

QTEST_MAIN(tst_frmgokan)
#include "tst_frmgokan.moc"
