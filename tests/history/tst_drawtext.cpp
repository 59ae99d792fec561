// Texts given as a draw's numbers, typed or pasted from the operator's page, and files
// of past draws: each text against what it is taken as, or why it is refused.
#include "history/DrawCsvImport.h"
#include "history/DrawTextParser.h"

#include <QTest>

using Outcome = DrawTextParse::Outcome;
// QTest::addColumn and QFETCH pass values through Qt's meta-type system, so the outcome type is
// declared to it here. The macro must stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Outcome)

namespace {

// Code page 932 bytes of a text that is ASCII but for 年月日 and 抽選日.
QByteArray cp932(const QByteArray& utf8)
{
    // Swaps three UTF-8 bytes for two code page bytes, one character at a time. A character
    // without a pair here stays UTF-8, so a new row with other Japanese text needs its pair added
    // first.
    QByteArray bytes = utf8;
    bytes.replace("\xE5\xB9\xB4", "\x94\x4E");  // 年
    bytes.replace("\xE6\x9C\x88", "\x8C\x8E");  // 月
    bytes.replace("\xE6\x97\xA5", "\x93\xFA");  // 日
    bytes.replace("\xE6\x8A\xBD", "\x92\x8A");  // 抽
    bytes.replace("\xE9\x81\xB8", "\x91\x49");  // 選
    return bytes;
}

}  // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data. A failed check ends
// that row and the next one still runs.
class tst_DrawText : public QObject {
    Q_OBJECT
private slots:
    // Values must be streamed in the order and with the exact types of the columns, and QFETCH
    // must name the same types.
    void pastedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QList<int>>("numbers");  // Taken: the five, then the bonus
        // Rows that leave this empty ask for some reason, whatever its wording.
        QTest::addColumn<QString>("named");       // a part of the reason

        using L = QList<int>;
        QTest::newRow("blanks") << QStringLiteral(u"3 9 14 22 30 17") << Outcome::Taken << L{3, 9, 14, 22, 30, 17}
                                << QString();
        // The labels hold no digits, so line break, wide blanks and brackets merely separate the
        // six numbers.
        QTest::newRow("the operator's page, full-width and a bonus in brackets")
            << QStringLiteral(u"本数字　０３　０９　１４　２２　３０\nボーナス数字　（１７）") << Outcome::Taken
            << L{3, 9, 14, 22, 30, 17} << QString();
        QTest::newRow("commas, leading zeros, a tab") << QStringLiteral(u"01,02,\t03,04,05,31") << Outcome::Taken
                                                      << L{1, 2, 3, 4, 5, 31} << QString();
        // A sign separates and does not belong to the number: -2 counts as 2, not as a value below
        // the range.
        QTest::newRow("no separators but signs") << QStringLiteral(u"1-2-3-4-5+6") << Outcome::Taken
                                                 << L{1, 2, 3, 4, 5, 6} << QString();
        QTest::newRow("empty") << QString() << Outcome::TooFewNumbers << L{} << QStringLiteral(u"ありません");
        QTest::newRow("five") << QStringLiteral(u"1 2 3 4 5") << Outcome::TooFewNumbers << L{}
                              << QStringLiteral(u"5個");
        QTest::newRow("seven") << QStringLiteral(u"1 2 3 4 5 6 7") << Outcome::TooManyNumbers << L{}
                               << QStringLiteral(u"多すぎ");
        // 1234 is counted like the rest, which makes seven. It is also out of range, so this row
        // fixes that the count is judged before the range.
        QTest::newRow("a round number too") << QStringLiteral(u"第1234回 1 2 3 4 5 6") << Outcome::TooManyNumbers
                                            << L{} << QString();
        QTest::newRow("zero") << QStringLiteral(u"0 2 3 4 5 6") << Outcome::OutOfRange << L{} << QStringLiteral(u"「0」");
        // The reason quotes the number as it was typed, in full-width digits, not as converted.
        QTest::newRow("thirty-two, full-width") << QStringLiteral(u"１ ２ ３ ４ ５ ３２") << Outcome::OutOfRange << L{}
                                                << QStringLiteral(u"「３２」");
        // Thirty digits overflow the integer types, yet the outcome must still be out of range.
        // The reason quotes the first ten digits and an ellipsis.
        QTest::newRow("a very long number") << QStringLiteral(u"1 2 3 4 5 123456789012345678901234567890")
                                            << Outcome::OutOfRange << L{} << QStringLiteral(u"「1234567890…」");
        QTest::newRow("the bonus is a winning number") << QStringLiteral(u"1 2 3 4 5 5") << Outcome::Repeated << L{}
                                                       << QStringLiteral(u"5が2回");
        // Repeats are found by value, not by spelling, and the reason names the plain value.
        QTest::newRow("07 and 7 are one number") << QStringLiteral(u"07 2 3 4 5 7") << Outcome::Repeated << L{}
                                                 << QStringLiteral(u"7が2回");
        // 1.5 gives 1 and 5, so with 2, 3 and 4 there are five numbers, one short.
        QTest::newRow("a decimal point splits") << QStringLiteral(u"1.5 2 3 4") << Outcome::TooFewNumbers << L{}
                                                << QString();
    }
    void pastedText()
    {
        QFETCH(QString, text);
        QFETCH(Outcome, outcome);
        QFETCH(QList<int>, numbers);
        QFETCH(QString, named);
        const DrawTextParse parse = DrawTextParser::parse(text);
        QCOMPARE(parse.outcome, outcome);
        QCOMPARE(parse.isTaken(), outcome == Outcome::Taken);
        if (parse.isTaken()) {
            QVERIFY(parse.reason.isEmpty());
            // The bonus goes last, to match the order of the numbers column.
            QList<int> got(parse.winning.begin(), parse.winning.end());
            got << parse.bonus;
            QCOMPARE(got, numbers);
        } else {
            QVERIFY(!parse.reason.isEmpty());
            QVERIFY2(parse.reason.contains(named), qPrintable(parse.reason));
        }
    }

    void pastFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("taken");      // each "yyyy-MM-dd n n n n n b"
        // Line numbers count from 1 and include header and empty lines.
        QTest::addColumn<QList<int>>("refusedLines");
        QTest::addColumn<bool>("header");

        using L = QList<int>;
        // The heading has digits but no date, and is skipped without being refused.
        QTest::newRow("UTF-8 with a header and a byte-order mark")
            << QByteArray("\xEF\xBB\xBF\xE6\x8A\xBD\xE9\x81\xB8\xE6\x97\xA5,1,2,3,4,5,B\r\n"
                          "2024/05/02,03,09,14,22,30,17\r\n"
                          "2024/05/09,1,2,3,4,5,6\r\n")
            << QStringList{QStringLiteral("2024-05-02 3 9 14 22 30 17"), QStringLiteral("2024-05-09 1 2 3 4 5 6")} << L{} << true;
        // The empty middle line is neither taken nor refused.
        QTest::newRow("no header, LF, blanks, an empty line")
            << QByteArray("20240502 3 9 14 22 30 17\n\n  2024-5-9\t1\t2\t3\t4\t5\t6  \n")
            << QStringList{QStringLiteral("2024-05-02 3 9 14 22 30 17"), QStringLiteral("2024-05-09 1 2 3 4 5 6")} << L{} << false;
        // The number before the date must not count among the six. The literals are split after
        // \xB4 and \x88 because a following 5 or 2 would be read as part of the hex escape.
        QTest::newRow("code page 932 with Japanese dates and a round column")
            << cp932("\xE6\x8A\xBD\xE9\x81\xB8\xE6\x97\xA5,numbers\r\n"
                     "1234,2024\xE5\xB9\xB4" "5\xE6\x9C\x88" "2\xE6\x97\xA5,3,9,14,22,30,17\r\n")
            << QStringList{QStringLiteral("2024-05-02 3 9 14 22 30 17")} << L{} << true;
        QTest::newRow("quoted fields, full-width digits")
            << QByteArray("\"2024/05/02\",\"\xEF\xBC\x93\",\"9\",\"14\",\"22\",\"30\",\"17\"\r\n")
            << QStringList{QStringLiteral("2024-05-02 3 9 14 22 30 17")} << L{} << false;
        QTest::newRow("each fault on its own line")
            << QByteArray("date,a,b,c,d,e,bonus\n"
                          "2024/05/02,3,9,14,22,30,17\n"
                          "2024/02/30,1,2,3,4,5,6\n"    // no such day
                          "2024/05/16,1,2,3,4,5\n"      // five numbers
                          "2024/05/23,1,2,3,4,5,6,7\n"  // seven
                          "2024/05/30,1,2,3,4,5,32\n"   // out of range
                          "2024/06/06,1,2,3,4,5,5\n"    // twice
                          "2024/05/02,1,2,3,4,5,6\n"    // the day again
                          "no date here,1,2,3,4,5,6\n"
                          "2024/06/13,1,2,3,4,5,6")
            << QStringList{QStringLiteral("2024-05-02 3 9 14 22 30 17"), QStringLiteral("2024-06-13 1 2 3 4 5 6")} << L{3, 4, 5, 6, 7, 8, 9} << true;
        QTest::newRow("empty") << QByteArray() << QStringList{} << L{} << false;
        QTest::newRow("binary") << QByteArray("\x00\x01\xFF\xFE\x80\n\x00", 7) << QStringList{} << L{2} << true;
    }
    void pastFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, taken);
        QFETCH(QList<int>, refusedLines);
        QFETCH(bool, header);
        const DrawCsvReport report = DrawCsvImport::parse(bytes);
        QStringList got;
        for (const Draw& draw : report.taken) {
            QVERIFY(draw.isValid());
            QString text = draw.date.toString(QStringLiteral("yyyy-MM-dd"));
            for (const int n : draw.winning)
                text += u' ' + QString::number(n);
            got << text + u' ' + QString::number(draw.bonus);
        }
        QCOMPARE(got, taken);
        QList<int> lines;
        for (const RefusedLine& line : report.refused) {
            lines << line.lineNumber;
            QVERIFY(!line.reason.isEmpty());
        }
        QCOMPARE(lines, refusedLines);
        QCOMPARE(report.headerSkipped, header);

        const QString text = report.text(QStringLiteral("draws.csv"));
        QVERIFY(text.contains(QStringLiteral("draws.csv")));
        QVERIFY(text.contains(QString::number(taken.size())));
        for (const RefusedLine& line : report.refused)
            QVERIFY(text.contains(QStringLiteral(u"%1 行目: %2").arg(line.lineNumber).arg(line.reason)));
        // A report of several lines must contain CR LF; one of a single line passes as it is.
        QVERIFY(!text.contains(u'\n') || text.contains(QStringLiteral("\r\n")));
    }

    void refusedLineTextIsCut()
    {
        // One number of 500 digits after the date is too few, so the line is refused, and its 511
        // characters are enough to be cut. The expected size is the limit plus one character.
        const QByteArray line = "2024/05/02," + QByteArray(500, '1');
        const DrawCsvReport report = DrawCsvImport::parse(line);
        QCOMPARE(report.refused.size(), 1);
        QCOMPARE(report.refused[0].text.size(), DrawCsvImport::kMaxShownLineChars + 1);
    }

    void tooLargeFileIsRefusedWhole()
    {
        // One byte over the limit. Empty lines are not refused by themselves, so the single
        // refusal comes from the size; line number 0 stands for the whole file.
        const QByteArray bytes(DrawCsvImport::kMaxFileBytes + 1, '\n');
        const DrawCsvReport report = DrawCsvImport::parse(bytes);
        QVERIFY(report.taken.isEmpty());
        QCOMPARE(report.refused.size(), 1);
        QCOMPARE(report.refused[0].lineNumber, 0);
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_DrawText)
#include "tst_drawtext.moc"
