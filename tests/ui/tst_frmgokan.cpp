#include "profile/ModMain.h"
#include "toolkit/AppServices.h"
#include "toolkit/Twips.h"
#include "FakeClock.h"
#include "RecordingToolkit.h"
#include "ScriptedRandom.h"
#include "tables/EraTable.h"
#include "ui/BgrColor.h"
#include "ui/frmgokan.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>
#include <memory>

class tst_frmgokan : public QObject {
    Q_OBJECT
private slots:
    void init();
    void design();
    void boxHoldsTheTable();
    void rowsDoNotWrap();
    void typedTextIsGoneAtNextOpening();
    void closeButtonCloses();

private:
    QPlainTextEdit* box() const { return m_window->findChild<QPlainTextEdit*>(QStringLiteral("Text1")); }

    RecordingToolkit m_toolkit;
    FakeClock m_clock;
    ScriptedRandom m_random;
    ModMain m_modMain;
    AppServices m_services{m_toolkit, m_clock, m_random, m_modMain};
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
    QVERIFY(box()->font().pointSizeF() >= 6.0);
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
