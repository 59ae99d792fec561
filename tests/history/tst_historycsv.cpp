// The exported history, byte for byte as Excel on a Japanese Windows opens it.
#include "history/HistoryCsv.h"

#include <QTest>

// Builds one run and one draw by hand and compares the heading, the row and the quoting with
// literal text, so a change of separator, order or encoding shows at once.
class tst_HistoryCsv : public QObject {
    Q_OBJECT
private slots:
    void headAndRow()
    {
        QCOMPARE(HistoryCsv::head(),
                 QByteArray("\xEF\xBB\xBF") + QStringLiteral(u"\"日時\",\"操作方法\",\"１組\",\"２組\",\"３組\",\"ラッキー数字\",\"照合\"\r\n").toUtf8());
        KeptRun run;
        run.when = QDateTime(QDate(2024, 5, 1), QTime(9, 5, 7));
        run.mode = RunMode::Manual;
        run.sets = {LotoSet{3, 9, 14, 22, 30}, LotoSet{1, 2, 3, 4, 5}, LotoSet{31, 30, 29, 28, 27}};
        run.luckyNumber = 7;
        Draw draw;
        draw.date = QDate(2024, 5, 2);
        draw.winning = {3, 9, 14, 22, 30};
        draw.bonus = 17;
        // The first set matches all five numbers, the second only 3 and the third only 30, hence
        // first prize, one and one.
        QCOMPARE(QString::fromUtf8(HistoryCsv::row(run, PrizeRule::check(run, draw))),
                 QStringLiteral(u"\"2024/05/01 09:05:07\",\"手　動\",\"3   9   14   22   30\",\"1   2   3   4   5\","
                                u"\"31   30   29   28   27\",\"7\",\"１等／１個／１個\"\r\n"));
        // Without a draw there is nothing to match, and the last field says so.
        QCOMPARE(HistoryCsv::fields(run, PrizeRule::check(run, std::nullopt)).last(), QStringLiteral(u"未照合"));
    }

    void quotesAreDoubled()
    {
        // The inner quote is doubled; the comma stays, protected by the outer quotes.
        QCOMPARE(HistoryCsv::quoted(QStringLiteral("a\"b,c")), QStringLiteral("\"a\"\"b,c\""));
    }
};

QTEST_GUILESS_MAIN(tst_HistoryCsv)
#include "tst_historycsv.moc"
