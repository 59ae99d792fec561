/*
 * Checks a table of 61 rows that sets Japanese era years beside Western years, in three forms: the
 * padded row text, the joined text of the whole box and a reading for each row. Sampled rows are
 * compared character by character, because the padding mixes ideographic and ASCII spaces. Loops
 * over the whole table then check what samples cannot: where the empty rows stand, that no year is
 * skipped, and that the readings carry the same numbers as the rows.
 */
#include "tables/EraTable.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// n ideographic spaces / n ASCII spaces.
QString ideographic(int n) { return QString(n, QChar(u'\u3000')); }
// ASCII spaces are narrower than ideographic ones but just as invisible in a literal, so expected
// gaps are mostly spelled as counts of each kind.
QString spaces(int n) { return QString(n, QChar(u' ')); }
QString utf16(const char16_t* s) { return QString::fromUtf16(s); }

}  // namespace

class tst_EraTable : public QObject {
    Q_OBJECT
private slots:
    void row_data();
    void row();
    void separatorsAreEmpty();
    void everyYearShownOnce();
    void boxText();
    void expandGap_data();
    void expandGap();
    void rowReading_data();
    void rowReading();
    void readingsAgreeWithRows();
};

void tst_EraTable::row_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    QTest::newRow("row 0, labelled: Meiji 34 and Showa 27")
        << 0 << QStringLiteral(u"明治　３４年　　西暦　１９０１年　　　　昭和　２７年　　西暦　１９５２年");
    QTest::newRow("row 1, plain: Meiji 35 and Showa 28")
        << 1 << QStringLiteral(u"　　　　３５　　　　　　　 １９０２　　　　　　　　　 ２８　　　　　　　 １９５３");
    // The gap before the right-hand era year is 8 ideographic, 1 ASCII and 1 ideographic space
    // here, where rows 12, 14, 43 and 60 have 9 ideographic and 1 ASCII. A uniform gap would fail
    // this row.
    QTest::newRow("row 3, its own right gap")
        << 3 << ideographic(4) + utf16(u"３７") + ideographic(7) + spaces(1) + utf16(u"１９０４") + ideographic(8) + spaces(1) + ideographic(1) + utf16(u"３０") + ideographic(7) + spaces(1) + utf16(u"１９５５");
    QTest::newRow("row 12, last Meiji year 44")
        << 12 << ideographic(3) + spaces(2) + utf16(u"４４") + ideographic(7) + spaces(1) + utf16(u"１９１１") + ideographic(9) + spaces(1) + utf16(u"３７") + ideographic(7) + spaces(1) + utf16(u"１９６２");
    QTest::newRow("row 13, Taisho begins")
        << 13 << QStringLiteral(u"大正　　元年 　　　 　 １９１２年　　　　　　　　３８　　　　　　　 １９６３");
    // A one-digit year takes one more leading ideographic space than a two-digit year, 5 instead
    // of 4, so that the digit stands in the units column. The gap after it differs as well.
    QTest::newRow("row 14, Taisho 2, one digit")
        << 14 << ideographic(5) + utf16(u"２") + ideographic(5) + spaces(3) + ideographic(1) + utf16(u"１９１３") + ideographic(9) + spaces(1) + utf16(u"３９") + ideographic(7) + spaces(1) + utf16(u"１９６４");
    QTest::newRow("row 30, Showa begins")
        << 30 << QStringLiteral(u"昭和　　元年　　　　　 １９２６年　　　　　　　  ５２　　　　　　   １９７７");
    QTest::newRow("row 43, last Showa year 63 on the right")
        << 43 << ideographic(4) + utf16(u"１２") + ideographic(7) + spaces(1) + utf16(u"１９３７") + ideographic(9) + spaces(1) + utf16(u"６３") + ideographic(7) + spaces(1) + utf16(u"１９８８");
    QTest::newRow("row 44, Heisei begins on the right")
        << 44 << QStringLiteral(u"　　　　１３　　　　　　　 １９３８　　　　　 平成　　元年　　　　　 １９８９年");
    // Here the single digit is on the right: the gap before it grows from 9 to 10 ideographic
    // spaces, and the one after it ends in 5 ASCII spaces.
    QTest::newRow("row 45, Heisei 2")
        << 45 << ideographic(4) + utf16(u"１４") + ideographic(7) + spaces(1) + utf16(u"１９３９") + ideographic(10) + spaces(1) + utf16(u"２") + ideographic(5) + spaces(5) + utf16(u"１９９０");
    QTest::newRow("row 60, last: Showa 26 and Heisei 14")
        << 60 << ideographic(4) + utf16(u"２６") + ideographic(7) + spaces(1) + utf16(u"１９５１") + ideographic(9) + spaces(1) + utf16(u"１４") + ideographic(7) + spaces(1) + utf16(u"２００２");
}

void tst_EraTable::row()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    // The single-row function and the full list are held to the same text, so the two cannot
    // differ on the sampled rows.
    QCOMPARE(EraTable::rowText(row), text);
    QCOMPARE(EraTable::rows().at(row), text);
}

void tst_EraTable::separatorsAreEmpty()
{
    const QStringList rows = EraTable::rows();
    QCOMPARE(rows.size(), 61);
    for (int row = 0; row < rows.size(); ++row) {
        // The empty rows begin at 5 and follow every sixth row up to 59, ten in all. The check
        // works both ways: a blank data row fails just as a filled separator does.
        const bool separator = QList<int>{5, 11, 17, 23, 29, 35, 41, 47, 53, 59}.contains(row);
        QVERIFY2(rows.at(row).isEmpty() == separator, qPrintable(QString::number(row)));
    }
}

// Each Western year 1901 to 2002 stands in exactly one row, in order, and the three
// years in which an era begins are shown with the new era only.
void tst_EraTable::everyYearShownOnce()
{
    // Four digits in a row pick out the Western years alone, since era years have at most two
    // digits and a gap on each side.
    static const QRegularExpression fourDigits(QStringLiteral(u"[０-９]{4}"));
    QList<int> lefts;
    QList<int> rights;
    for (const QString& row : EraTable::rows()) {
        if (row.isEmpty())
            continue;
        QList<int> years;
        for (const QRegularExpressionMatch& m : fourDigits.globalMatch(row)) {
            QString ascii;
            // Moves each fullwidth digit to its ASCII counterpart by its distance from fullwidth
            // zero, so that toInt gets plain digits.
            for (QChar c : m.captured())
                ascii += QChar(u'0' + (c.unicode() - u'０'));
            years.append(ascii.toInt());
        }
        // A failed QCOMPARE leaves the slot, so the indexing below runs only when the row gave
        // exactly two years.
        QCOMPARE(years.size(), 2);
        lefts.append(years[0]);
        rights.append(years[1]);
    }
    // 61 rows less 10 separators leave 51. Row 13, for example, has two separators before it, so
    // its index is 11 and its years are 1912 and 1963.
    QCOMPARE(lefts.size(), 51);
    for (int i = 0; i < 51; ++i) {
        QCOMPARE(lefts[i], 1901 + i);
        QCOMPARE(rights[i], 1952 + i);
    }
    // The bar between rows keeps a search from matching across the end of one row and the start of
    // the next.
    const QString all = EraTable::rows().join(u'|');
    QCOMPARE(all.count(QStringLiteral(u"元年")), 3);
    QCOMPARE(all.count(QStringLiteral(u"明治")), 1);
    // Each first-year mark contains the year character itself, so it is subtracted: 10 occurrences
    // less 3 leave 7.
    QCOMPARE(all.count(QStringLiteral(u"年")) - all.count(QStringLiteral(u"元年")), 4 + 3);  // row 0 four times, era rows once each
}

void tst_EraTable::boxText()
{
    const QString box = EraTable::boxText();
    QVERIFY(box.endsWith(QStringLiteral("\r\n")));
    QVERIFY(!box.endsWith(QStringLiteral("\r\n\r\n")));
    QStringList lines = box.split(QStringLiteral("\r\n"));
    // Splitting 61 terminated lines gives 62 pieces. takeLast removes the empty one, so the size
    // and the indexes below count table rows.
    QCOMPARE(lines.takeLast(), QString());  // nothing after the last CR LF
    QCOMPARE(lines.size(), 61);
    for (int row = 0; row < 61; ++row)
        QCOMPARE(lines.at(row), QChar(u' ') + EraTable::rowText(row));
    // A separator is not an empty line in the box: it keeps the one space put before each row.
    QCOMPARE(lines.at(5), QStringLiteral(" "));
    QCOMPARE(lines.at(59), QStringLiteral(" "));
    // Matches a CR with no LF after it, or an LF with no CR before it.
    QVERIFY(!box.contains(QRegularExpression(QStringLiteral("\r(?!\n)|(?<!\r)\n"))));
    QCOMPARE(box.left(5), QStringLiteral(u" 明治　３"));
}

void tst_EraTable::expandGap_data()
{
    QTest::addColumn<QString>("tokens");
    QTest::addColumn<QString>("gap");
    QTest::newRow("4I") << QStringLiteral("4I") << ideographic(4);
    QTest::newRow("7I s") << QStringLiteral("7I s") << ideographic(7) + spaces(1);
    QTest::newRow("5I 3s I") << QStringLiteral("5I 3s I") << ideographic(5) + spaces(3) + ideographic(1);
    QTest::newRow("10I s") << QStringLiteral("10I s") << ideographic(10) + spaces(1);
    QTest::newRow("5I s 2I") << QStringLiteral("5I s 2I") << ideographic(5) + spaces(1) + ideographic(2);
}

void tst_EraTable::expandGap()
{
    QFETCH(QString, tokens);
    QFETCH(QString, gap);
    QCOMPARE(EraTable::expandGap(tokens), gap);
}

void tst_EraTable::rowReading_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("reading");
    QTest::newRow("row 0") << 0 << QStringLiteral(u"明治３４年　西暦１９０１年、昭和２７年　西暦１９５２年");
    QTest::newRow("row 1, bare numbers on screen") << 1 << QStringLiteral(u"明治３５年　西暦１９０２年、昭和２８年　西暦１９５３年");
    QTest::newRow("row 12, last Meiji year") << 12 << QStringLiteral(u"明治４４年　西暦１９１１年、昭和３７年　西暦１９６２年");
    QTest::newRow("row 13, first Taisho year") << 13 << QStringLiteral(u"大正元年　西暦１９１２年、昭和３８年　西暦１９６３年");
    QTest::newRow("row 30, first Showa year") << 30 << QStringLiteral(u"昭和元年　西暦１９２６年、昭和５２年　西暦１９７７年");
    QTest::newRow("row 44, first Heisei year on the right") << 44 << QStringLiteral(u"昭和１３年　西暦１９３８年、平成元年　西暦１９８９年");
    QTest::newRow("row 60, last") << 60 << QStringLiteral(u"昭和２６年　西暦１９５１年、平成１４年　西暦２００２年");
    // Separators and row numbers on either side of the table give an empty reading. QCOMPARE
    // treats null and empty strings as equal, so either one passes.
    QTest::newRow("separator") << 5 << QString();
    QTest::newRow("before the table") << -1 << QString();
    QTest::newRow("after the table") << 61 << QString();
}

// What a reader says for a row: both years with their eras, so that no row is read
// as bare numbers.
void tst_EraTable::rowReading()
{
    QFETCH(int, row);
    QFETCH(QString, reading);
    QCOMPARE(EraTable::rowReading(row), reading);
}

// Every reading gives the numbers its row shows, in the same order.
void tst_EraTable::readingsAgreeWithRows()
{
    // Takes digit runs of any length, so era years count too. A first year is written without
    // digits, so row 13 yields three numbers on both sides instead of four.
    static const QRegularExpression number(QStringLiteral(u"[０-９]+"));
    for (int row = 0; row < EraTable::kRowCount; ++row) {
        if (EraTable::isSeparator(row))
            continue;
        QStringList shown;
        for (const auto& m : number.globalMatch(EraTable::rowText(row)))
            shown << m.captured();
        QStringList read;
        for (const auto& m : number.globalMatch(EraTable::rowReading(row)))
            read << m.captured();
        QCOMPARE(read, shown);
    }
}

QTEST_APPLESS_MAIN(tst_EraTable)
#include "tst_eratable.moc"
