/*
 * Checks the one-line profile file: eight quoted values, separated by commas, written as UTF-8
 * with CR LF. format turns eight texts into those bytes, parse reads them back and also reports
 * the field count, the encoding, whether characters were replaced and whether the line was cut,
 * and findUnwritable names the first value the form can't carry. Writing is strict to the byte,
 * while reading accepts hand-edited lines and other encodings. Two limits tie them together:
 * kMaxValueLength for a value and kMaxLineBytes for the bytes parse looks at.
 */
#include "profile/ProfileFormat.h"

#include "ProfileExamples.h"

#include <QSysInfo>
#include <QTest>

namespace {

// `text` as UTF-16 of the byte order given, led by its byte-order mark.
QByteArray utf16(const QString& text, QSysInfo::Endian order)
{
    // The mark is the character U+FEFF in the chosen order, FF FE or FE FF, and it is what tells
    // parse which order follows.
    QByteArray bytes = order == QSysInfo::LittleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    // Goes by UTF-16 units, so a character beyond the basic plane is written as its two
    // surrogates. The digit 8 (0x0038) becomes 38 00 in little-endian order and 00 38 in
    // big-endian.
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes += order == QSysInfo::LittleEndian ? QByteArray{1, low} + high : QByteArray{1, high} + low;
    }
    return bytes;
}

using ProfileExamples::list;
using ProfileExamples::texts;
// Shared with other code by reference; a test that needs a variant changes its own copy.
const QStringList& kExampleValues = ProfileExamples::kValues;
const QByteArray& kExampleLine = ProfileExamples::kLine;

}  // namespace

// Encoding and LineRead are carried in data columns, so they are made known to Qt's meta-type
// system.
Q_DECLARE_METATYPE(ProfileFormat::Encoding)
Q_DECLARE_METATYPE(ProfileFormat::LineRead)

class TestProfileFormat : public QObject {
    Q_OBJECT

private slots:
    void formatIsByteExact_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QByteArray>("bytes");

        // The eight values have 4+4+8+3+8+4+8+2 = 41 characters; quotes, commas and line end add
        // 25, which makes 66.
        QTest::newRow("example values: 66 bytes") << kExampleValues << kExampleLine;
        QTest::newRow("eight empty values: 25 bytes") << QStringList(8, QString()) << QByteArray("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
        QTest::newRow("full stops and leading zeros kept")
            << QStringList{QStringLiteral("0.5"), QStringLiteral("0001"), QString(), QStringLiteral("."),
                           QString(), QString(), QString(), QStringLiteral("07")}
            << QByteArray("\"0.5\",\"0001\",\"\",\".\",\"\",\"\",\"\",\"07\"\r\n");
        // Each full-width digit takes three bytes, so the line is longer in bytes than in
        // characters.
        QTest::newRow("text beyond ASCII as UTF-8")
            << QStringList{QStringLiteral(u"１９９９"), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << QByteArray("\"\xef\xbc\x91\xef\xbc\x99\xef\xbc\x99\xef\xbc\x99\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    }
    void formatIsByteExact()
    {
        QFETCH(QStringList, values);
        QFETCH(QByteArray, bytes);
        const QByteArray line = ProfileFormat::format(texts(values));
        QCOMPARE(line, bytes);
    }

    void exampleSizes()
    {
        QCOMPARE(ProfileFormat::format(texts(kExampleValues)).size(), 66);
        // The fixed part of a line is 16 quotes, 7 commas and 2 bytes of line end, 25 in all. The
        // size sums further down build on it.
        QCOMPARE(ProfileFormat::format(ProfileTexts{}).size(), 25);
    }

    // The expected list has eight entries in every row, because fields that were not found come
    // back empty. fieldsRead is therefore what tells a missing field from an empty one.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("fieldsRead");

        const QStringList empty(8, QString());
        QTest::newRow("example line") << kExampleLine << kExampleValues << 8;
        QTest::newRow("example line without line end") << kExampleLine.chopped(2) << kExampleValues << 8;
        QTest::newRow("LF only line end") << kExampleLine.chopped(2) + "\n" << kExampleValues << 8;
        QTest::newRow("eight empty values") << QByteArray("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n") << empty << 8;
        QTest::newRow("leading zeros and full stops")
            << QByteArray("\"0930\",\"0216\",\"07\",\"0.5\",\".\",\"00\",\"0\",\"007\"\r\n")
            << QStringList{QStringLiteral("0930"), QStringLiteral("0216"), QStringLiteral("07"), QStringLiteral("0.5"),
                           QStringLiteral("."), QStringLiteral("00"), QStringLiteral("0"), QStringLiteral("007")}
            << 8;
        // Reading stops once field 8 is complete, so the stray quote in the rest can't spoil the
        // result.
        QTest::newRow("text after field 8 is not read")
            << kExampleLine.chopped(2) + ",\"99\",garbage\"\r\n" << kExampleValues << 8;
        QTest::newRow("second line is not read") << kExampleLine + "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\"\r\n" << kExampleValues << 8;
        QTest::newRow("empty file") << QByteArray() << empty << 0;
        // An empty first line is not skipped in search of data: the example on the second line
        // stays unread and the count is 0.
        QTest::newRow("empty first line") << QByteArray("\r\n") + kExampleLine << empty << 0;
        QTest::newRow("three fields")
            << QByteArray("\"1999\",\"0930\",\"12345678\"\r\n")
            << QStringList{QStringLiteral("1999"), QStringLiteral("0930"), QStringLiteral("12345678"), QString(),
                           QString(), QString(), QString(), QString()}
            << 3;
        // A comma promises another field, so two fields count as read although nothing follows it.
        QTest::newRow("line ends after a comma: an empty second field")
            << QByteArray("\"1999\",\r\n")
            << QStringList{QStringLiteral("1999"), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << 2;
        // The quote before 0930 finds no partner in its own line. The one on the second line
        // doesn't count, so the open field is dropped and only one field is reported.
        QTest::newRow("unclosed quote")
            << QByteArray("\"1999\",\"0930\r\n\",\"x\"")
            << QStringList{QStringLiteral("1999"), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << 1;
        // The length is passed because the data starts with a zero byte, where a C string would
        // end. That byte is trimmed as a blank; FF and FE are then not at the start, so they are
        // no byte-order mark and become one U+FFFD each. The quote comes after other characters
        // and so opens nothing.
        QTest::newRow("binary bytes: one unquoted field")
            << QByteArray("\x00\xff\xfe\"\x01", 5)
            << QStringList{QString::fromUtf16(u"\uFFFD\uFFFD\"\u0001", 4), QString(), QString(), QString(), QString(),
                           QString(), QString(), QString()}
            << 1;
        // The literal is broken before 0930, or the escape would swallow those digits. The pieces
        // add up to 4+1+1+2+4+3 = 15 bytes.
        QTest::newRow("zero bytes around unquoted fields are blanks")
            << QByteArray("1999\x00,\x00\x00" "0930\x00\x00\x00", 15)
            << QStringList{QStringLiteral("1999"), QStringLiteral("0930"), QString(), QString(), QString(), QString(), QString(), QString()}
            << 2;
        // Blank content still counts as one empty field, whereas a line of no bytes gives 0.
        QTest::newRow("a line of zero bytes holds no value") << QByteArray(4096, '\0') << empty << 1;

        // Forms a hand-edited file takes: read as the person who typed them meant.
        const QByteArray bom("\xEF\xBB\xBF");
        // Were the mark not removed, it would stand before the first quote and field 1 would be
        // read as unquoted.
        QTest::newRow("byte-order mark before the written form") << bom + kExampleLine << kExampleValues << 8;
        QTest::newRow("byte-order mark before unquoted fields")
            << bom + "1999,0930,12345678,242,19981231,0216,19990406,23\r\n" << kExampleValues << 8;
        QTest::newRow("byte-order mark alone") << bom + "\r\n" << empty << 0;
        QTest::newRow("blanks after the commas")
            << QByteArray("\"1999\", \"0930\", \"12345678\", \"242\", \"19981231\", \"0216\", \"19990406\", \"23\"\r\n")
            << kExampleValues << 8;
        QTest::newRow("blanks and tabs on both sides of every field")
            << QByteArray(" \"1999\" ,\t\"0930\"\t, \"12345678\" , \"242\",\"19981231\" , \"0216\",\"19990406\"  ,  \"23\"  \r\n")
            << kExampleValues << 8;
        QTest::newRow("no quotes at all") << QByteArray("1999,0930,12345678,242,19981231,0216,19990406,23\r\n") << kExampleValues << 8;
        QTest::newRow("no quotes, blanks around")
            << QByteArray("  1999 ,0930\t, 12345678,242 ,\t19981231\t,0216,   19990406,23   \r\n") << kExampleValues << 8;
        QTest::newRow("no quotes, last field without a line end")
            << QByteArray("1999,0930,12345678,242,19981231,0216,19990406,23") << kExampleValues << 8;
        QTest::newRow("quoted and unquoted mixed")
            << QByteArray("\"1999\",0930,\"12345678\",242,\"19981231\",0216,\"19990406\",23\r\n") << kExampleValues << 8;
        // A value ends at its first closing quote, and what follows is skipped up to the comma. In
        // the third field that drops two more quotes: a doubled quote is no escape in this format.
        QTest::newRow("text between a closing quote and the comma")
            << QByteArray("\"1999\"x,\"0930\" note,\"12345678\"\"\",\"242\"\t;,\"19981231\",\"0216\",\"19990406\",\"23\"\r\n")
            << kExampleValues << 8;
        QTest::newRow("text after the closing quote of field 8") << kExampleLine.chopped(2) + " # mine\r\n" << kExampleValues << 8;
        // The fourth field holds just a blank, which is trimmed away; it still takes its place, so
        // later values keep their positions.
        QTest::newRow("empty unquoted fields")
            << QByteArray("1999,,12345678, ,19981231,,,23\r\n")
            << QStringList{QStringLiteral("1999"), QString(), QStringLiteral("12345678"), QString(), QStringLiteral("19981231"),
                           QString(), QString(), QStringLiteral("23")}
            << 8;
        QTest::newRow("unquoted field 8 ends at the next comma")
            << QByteArray("1999,0930,12345678,242,19981231,0216,19990406,23,99\r\n") << kExampleValues << 8;
        // Quotes protect blanks, so trimming applies only outside them.
        QTest::newRow("blanks inside quotes are part of the value")
            << QByteArray("\" 1999 \",\"\t\"\r\n")
            << QStringList{QStringLiteral(" 1999 "), QStringLiteral("\t"), QString(), QString(), QString(), QString(), QString(), QString()}
            << 2;
        QTest::newRow("blanks inside an unquoted value stay")
            << QByteArray(" 19 99 \r\n")
            << QStringList{QStringLiteral("19 99"), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << 1;
        // A quote opens a quoted value only as the field's first character after blanks.
        QTest::newRow("a quote inside an unquoted value stays")
            << QByteArray("19\"99,0930\r\n")
            << QStringList{QStringLiteral("19\"99"), QStringLiteral("0930"), QString(), QString(), QString(), QString(), QString(), QString()}
            << 2;
        // Leading blanks don't change the rule for an open quote: the field is dropped rather than
        // read as unquoted text.
        QTest::newRow("a quote left open after blanks")
            << QByteArray("\"1999\",  \"0930\r\n")
            << QStringList{QStringLiteral("1999"), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << 1;
        QTest::newRow("a byte-order mark after the start is a character")
            << QByteArray("1999,") + bom + "0930\r\n"
            << QStringList{QStringLiteral("1999"), QStringLiteral(u"\uFEFF0930"), QString(), QString(), QString(), QString(), QString(), QString()}
            << 2;
        QTest::newRow("blanks only") << QByteArray(" \t \r\n") << empty << 1;
        // Zero bytes are trimmed only around unquoted text; between quotes they are kept. The
        // length is 5: two quotes, a, NUL and b.
        QTest::newRow("NUL inside a value")
            << QByteArray("\"a\x00" "b\"", 5)
            << QStringList{QString::fromUtf16(u"a\u0000b", 3), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << 1;
        QTest::newRow("UTF-8 value")
            << QByteArray("\"\xe7\x89\xb9\xe5\x88\xa5\"")
            << QStringList{QStringLiteral(u"特別"), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << 1;
        // C3 would need a continuation byte in UTF-8, but a quote follows. One such fault makes
        // the whole line be read as code page 932, where C3 alone is a half-width character.
        QTest::newRow("a line that is not UTF-8 is code page 932: a half-width katakana")
            << QByteArray("\"\xc3\",\"x\"")
            << QStringList{QStringLiteral(u"\uFF83"), QStringLiteral("x"), QString(), QString(), QString(), QString(), QString(), QString()}
            << 2;
    }
    // Rows here must fit within the read bound, since each is expected to be reported as Whole;
    // cut lines have a test of their own.
    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, values);
        QFETCH(int, fieldsRead);
        const ProfileFormat::ParseResult result = ProfileFormat::parse(bytes);
        QCOMPARE(list(result.values), values);
        QCOMPARE(result.fieldsRead, fieldsRead);
        QCOMPARE(result.line, ProfileFormat::LineRead::Whole);
    }

    // Files (bytes) in the encodings other programs write, against the eight values
    // they give and the encoding they are taken for.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<ProfileFormat::Encoding>("encoding");
        using E = ProfileFormat::Encoding;
        // The rows whose values hold a U+FFFD that stands for bytes of no character.
        m_replacedRows = QStringList{QStringLiteral("a lead byte at the line end"), QStringLiteral("UTF-16LE, an odd last byte"),
                                     QStringLiteral("bytes of no encoding")};
        constexpr auto LE = QSysInfo::LittleEndian;
        constexpr auto BE = QSysInfo::BigEndian;
        const QStringList empty(8, QString());
        // Builds the expected list for a file that holds only one value.
        const auto first = [](const QString& value) {
            QStringList values(8, QString());
            values[0] = value;
            return values;
        };
        // Puts three kanji before the digits of the third value, so the same text can be expected
        // from several encodings.
        QStringList anniversary = kExampleValues;
        anniversary[2] = QStringLiteral(u"記念日12345678");

        QTest::newRow("the written form is UTF-8") << kExampleLine << kExampleValues << E::Utf8;
        QTest::newRow("UTF-8 beyond ASCII") << ProfileFormat::format(texts(anniversary)) << anniversary << E::Utf8;
        QTest::newRow("UTF-8 with its byte-order mark") << QByteArray("\xEF\xBB\xBF") + ProfileFormat::format(texts(anniversary))
                                                        << anniversary << E::Utf8;
        QByteArray sjis = kExampleLine;
        // The search text includes the quotes, so just that one field is replaced. The second
        // literal is separate to keep the digits out of the escape \xFA.
        sjis.replace("\"12345678\"", "\"\x8B\x4C\x94\x4F\x93\xFA" "12345678\"");
        QTest::newRow("Shift_JIS: kanji") << sjis << anniversary << E::Cp932;
        // Byte 5C, shown as a yen sign in many Japanese fonts, is read as a backslash and not as
        // U+00A5.
        QTest::newRow("Shift_JIS: half-width katakana and a yen sign")
            << QByteArray("\"\xB1\xB2\",\\100\r\n") << QStringList{QStringLiteral(u"ｱｲ"), QStringLiteral(u"\\100"), QString(), QString(), QString(), QString(), QString(), QString()}
            << E::Cp932;
        QTest::newRow("code page 932 rows beyond Shift_JIS: circled one, NEC and IBM kanji")
            << QByteArray("\x87\x40,\xED\x40,\xFA\x40") << QStringList{QStringLiteral(u"①"), QStringLiteral(u"纊"), QStringLiteral(u"ⅰ"), QString(), QString(), QString(), QString(), QString()}
            << E::Cp932;
        // In both characters the second byte is 5C, which alone would be a backslash, so it has to
        // be consumed together with its lead byte. Second bytes in code page 932 start at 40, so
        // neither a quote (22) nor a comma (2C) can be one.
        QTest::newRow("a second byte that is a quote's or comma's in ASCII is none")
            << QByteArray("\"\x83\x5C\",\x95\x5C") << QStringList{QStringLiteral(u"ソ"), QStringLiteral(u"表"), QString(), QString(), QString(), QString(), QString(), QString()}
            << E::Cp932;
        // C0 AF is a two-byte spelling of "/", which UTF-8 forbids. The fallback then reads two
        // half-width characters.
        QTest::newRow("an overlong UTF-8 form is no UTF-8") << QByteArray("\"\xC0\xAF\"") << first(QStringLiteral(u"ﾀｯ")) << E::Cp932;
        // The lead byte 93 must not take the CR as its second byte, or the line end would be
        // damaged; it becomes U+FFFD by itself.
        QTest::newRow("a lead byte at the line end") << QByteArray("\"1999\",\x93\r\n")
            << QStringList{QStringLiteral("1999"), QStringLiteral(u"\uFFFD"), QString(), QString(), QString(), QString(), QString(), QString()}
            << E::Cp932;
        // Code page 932 is the last resort: it is reported even where bytes fit it no better than
        // UTF-8, with U+FFFD for each byte that has no character.
        QTest::newRow("bytes of no encoding") << QByteArray("\"19\xFF" "99\",\xA0")
            << QStringList{QStringLiteral(u"19\uFFFD99"), QStringLiteral(u"\uFFFD"), QString(), QString(), QString(), QString(), QString(), QString()}
            << E::Cp932;
        // This row is absent from m_replacedRows, so Exact is expected. Looking for U+FFFD in the
        // values is thus not enough to detect a loss; the decoder has to report it.
        QTest::newRow("a U+FFFD of the file's own is a character")
            << QByteArray("\"\xEF\xBF\xBD\"") << first(QStringLiteral(u"\uFFFD")) << E::Utf8;
        QTest::newRow("UTF-16LE (Notepad's Unicode)") << utf16(QString::fromLatin1(kExampleLine), LE) << kExampleValues << E::Utf16LE;
        QTest::newRow("UTF-16BE") << utf16(QString::fromUtf8(ProfileFormat::format(texts(anniversary))), BE) << anniversary << E::Utf16BE;
        // The line end has to be found as a 16-bit unit, and a lone LF is enough.
        QTest::newRow("UTF-16LE, LF alone, second line not read")
            << utf16(QStringLiteral(u"\"特別\",0930\n\"x\"\n"), LE)
            << QStringList{QStringLiteral(u"特別"), QStringLiteral("0930"), QString(), QString(), QString(), QString(), QString(), QString()}
            << E::Utf16LE;
        QTest::newRow("UTF-16LE, blanks and a character beyond the basic plane")
            << utf16(QStringLiteral(u" \"\U0001F600\" ,\t07\t"), LE)
            << QStringList{QStringLiteral(u"\U0001F600"), QStringLiteral("07"), QString(), QString(), QString(), QString(), QString(), QString()}
            << E::Utf16LE;
        // With no text after the mark the encoding is still reported, and all values are empty.
        QTest::newRow("UTF-16LE, the byte-order mark alone") << QByteArray("\xFF\xFE") << empty << E::Utf16LE;
        // The added byte is half a unit. At the real end of a file it becomes U+FFFD after the 2,
        // and the line still counts as whole.
        QTest::newRow("UTF-16LE, an odd last byte") << utf16(QStringLiteral("\"1\",2"), LE) + "3"
            << QStringList{QStringLiteral("1"), QStringLiteral(u"2\uFFFD"), QString(), QString(), QString(), QString(), QString(), QString()}
            << E::Utf16LE;
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, values);
        QFETCH(ProfileFormat::Encoding, encoding);
        const ProfileFormat::ParseResult result = ProfileFormat::parse(bytes);
        QCOMPARE(list(result.values), values);
        QCOMPARE(result.encoding, encoding);
        QCOMPARE(result.line, ProfileFormat::LineRead::Whole);
        // The row's name decides which result is expected, so renaming a row listed in
        // m_replacedRows means changing the list too.
        QCOMPARE(result.decoding, m_replacedRows.contains(QString::fromUtf8(QTest::currentDataTag()))
                                      ? ProfileFormat::Decoding::Replaced : ProfileFormat::Decoding::Exact);
        // Saved, they come back as the same values, in the written form.
        const QByteArray saved = ProfileFormat::format(result.values);
        QVERIFY(saved.isValidUtf8());
        // Replaced characters survive this as well: U+FFFD is written as a character of its own,
        // and the bytes it stood for are not restored.
        QCOMPARE(list(ProfileFormat::parse(saved).values), values);
        QCOMPARE(ProfileFormat::parse(saved).encoding, ProfileFormat::Encoding::Utf8);
    }

    // Whether the first line was read to its end: its end (or the file's) must lie
    // within the bound.
    void cutLines_data()
    {
        // lastLength counts UTF-16 units, while the bound counts bytes of the file; the two agree
        // only for ASCII in UTF-8.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ProfileFormat::LineRead>("line");
        QTest::addColumn<int>("fieldsRead");
        QTest::addColumn<qsizetype>("lastLength");  // the length of the last field read
        using L = ProfileFormat::LineRead;
        constexpr qsizetype bound = ProfileFormat::kMaxLineBytes;
        // Exactly at the bound, the end of the data serves as the line's end; one byte more and
        // the end lies out of reach.
        QTest::newRow("the bound's bytes, then the end of the file") << QByteArray(bound, '1') << L::Whole << 1 << bound;
        QTest::newRow("one byte more, no line end") << QByteArray(bound + 1, '1') << L::Cut << 1 << bound;
        // The LF is byte number `bound`, so it is still seen, and the value is one shorter than
        // the bound.
        QTest::newRow("a line end as the bound's last byte")
            << QByteArray(bound - 1, '1') + "\n" + QByteArray(10, '2') << L::Whole << 1 << bound - 1;
        // No character of the value is missing here, but the line end was not among the bytes
        // read, so the line is reported as cut.
        QTest::newRow("a line end just past the bound") << QByteArray(bound, '1') + "\r\n" << L::Cut << 1 << bound;
        // The opening `"7","` takes 5 bytes, which leaves bound - 5 for the second value.
        QTest::newRow("an open quote cut: the field holds what was read")
            << "\"7\",\"" + QByteArray(bound, '1') << L::Cut << 2 << bound - 5;
        // The counterpart of the row above: with the line whole, the open quote is a real fault in
        // the text, so its field is dropped and "7" is the last one read.
        QTest::newRow("an open quote in a whole line ends reading")
            << QByteArray("\"7\",\"") + QByteArray(100, '1') << L::Whole << 1 << qsizetype(1);
        // A three-byte character that the bound cuts after its first byte is left out.
        QTest::newRow("a UTF-8 character cut by the bound")
            << QByteArray(bound - 1, '1') + "\xE3\x81\x82" << L::Cut << 1 << bound - 1;
        // Needs its zero bytes written with an explicit length. The loop adds bound / 2 + 10
        // units, enough to run past the bound.
        QByteArray wide = "\xFF\xFE";
        for (qsizetype i = 0; i < bound / 2 + 10; ++i)
            wide += QByteArrayView("8\0", 2);
        // Two bytes go to the mark and each unit takes two more. The row of three-byte characters
        // further down makes the bound 24 * kMaxValueLength + 25, an odd number, so one byte of a
        // split unit is left over. It is left out, unlike the odd last byte of a complete file.
        QTest::newRow("UTF-16 past the bound") << wide << L::Cut << 1 << (bound - 2) / 2;
    }
    void cutLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ProfileFormat::LineRead, line);
        QFETCH(int, fieldsRead);
        QFETCH(qsizetype, lastLength);
        const ProfileFormat::ParseResult result = ProfileFormat::parse(bytes);
        QCOMPARE(result.line, line);
        QCOMPARE(result.fieldsRead, fieldsRead);
        // Relies on at least one field having been read, which holds for all rows above; a row
        // with 0 would index before the array.
        const QString& last = result.values[static_cast<std::size_t>(fieldsRead - 1)];
        QCOMPARE(last.size(), lastLength);
        // Cutting must not look like damaged data: a character split by the bound is left out
        // instead of being replaced.
        QVERIFY(!last.contains(QChar::ReplacementCharacter));
        // A split UTF-8 character must not push the line into the code page 932 fallback either.
        QCOMPARE(result.encoding, bytes.startsWith("\xFF\xFE") ? ProfileFormat::Encoding::Utf16LE : ProfileFormat::Encoding::Utf8);
    }

    // What the written form cannot carry, and that everything else reads back whole.
    void unwritable_data()
    {
        QTest::addColumn<QString>("value");
        // Counted in UTF-16 units from 0, and it points to the first unit that can't be written.
        QTest::addColumn<qsizetype>("position");  // -1: carried
        QTest::newRow("digits and a full stop") << QStringLiteral("19.99") << qsizetype(-1);
        QTest::newRow("empty") << QString() << qsizetype(-1);
        QTest::newRow("kanji and blanks") << QStringLiteral(u" 記念日 ") << qsizetype(-1);
        // Commas and tabs are harmless because each value is written between quotes.
        QTest::newRow("a comma and a tab") << QStringLiteral("1,2\t3") << qsizetype(-1);
        QTest::newRow("a pair of surrogates") << QStringLiteral(u"\U0001F600") << qsizetype(-1);
        // The file starts with a quote, so this character is never in the place where it would be
        // taken for a byte-order mark.
        QTest::newRow("U+FEFF at the start") << QStringLiteral(u"\uFEFF1") << qsizetype(-1);
        // With no escape in the format, this quote would end the value after "09" on the next
        // read. CR and LF would end the line in the same way.
        QTest::newRow("a double quote") << QStringLiteral("09\"30") << qsizetype(2);
        QTest::newRow("CR") << QStringLiteral("1\r") << qsizetype(1);
        QTest::newRow("LF") << QStringLiteral("\n1") << qsizetype(0);
        // Refused for writing, although parse keeps a NUL between quotes when it meets one.
        QTest::newRow("NUL") << QString::fromUtf16(u"1\u0000", 2) << qsizetype(1);
        // A surrogate without its partner has no valid UTF-8 form, so it could not be read back.
        QTest::newRow("a lone high surrogate at the end") << QString::fromUtf16(u"12\xD800", 3) << qsizetype(2);
        QTest::newRow("a lone low surrogate") << QString::fromUtf16(u"\xDC00" "1", 2) << qsizetype(0);
        // The second and third units form a valid pair; the first has no low surrogate after it,
        // so position 0 is reported.
        QTest::newRow("two high surrogates, then a low one") << QString::fromUtf16(u"\xD83D\xD83D\xDE00", 3) << qsizetype(0);
    }
    void unwritable()
    {
        QFETCH(QString, value);
        QFETCH(qsizetype, position);
        // Tries the value in each of the eight places, with example values in the others, so the
        // reported field number is checked as well.
        for (int field = 0; field < kProfileValueCount; ++field) {
            ProfileTexts values = texts(kExampleValues);
            values[static_cast<std::size_t>(field)] = value;
            const std::optional<ProfileFormat::Unwritable> found = ProfileFormat::findUnwritable(values);
            QCOMPARE(found.has_value(), position >= 0);
            if (found) {
                QCOMPARE(found->field, field);
                QCOMPARE(found->position, position);
            } else {
                // Whatever findUnwritable lets through must survive writing and reading unchanged;
                // the two functions have to be changed together.
                QCOMPARE(ProfileFormat::parse(ProfileFormat::format(values)).values, values);
            }
        }
    }

    void parseStopsAtTheBound()
    {
        // A closing quote beyond the bound is not seen: the field holds what lies
        // within it, and the line is marked as cut.
        QByteArray huge = "\"1999\",\"" + QByteArray(ProfileFormat::kMaxLineBytes, '1') + "\",\"x\"\r\n";
        ProfileFormat::ParseResult result = ProfileFormat::parse(huge);
        QCOMPARE(result.line, ProfileFormat::LineRead::Cut);
        QCOMPARE(result.fieldsRead, 2);
        QCOMPARE(result.values[0], QStringLiteral("1999"));
        // The bytes `"1999","` take up 8, so 8 fewer digits than the bound fit into the cut field.
        QCOMPARE(result.values[1], QString(ProfileFormat::kMaxLineBytes - 8, u'1'));
        QVERIFY(result.values[2].isEmpty());

        // Within the bound a long line still reads whole.
        const QByteArray longValue(ProfileFormat::kMaxLineBytes - 100, '7');
        // This local array hides the helper function of the same name for the rest of the slot.
        ProfileTexts texts;
        texts[7] = QString::fromLatin1(longValue);
        // The line is kMaxLineBytes - 100 + 25 bytes long, 75 short of the bound. The megabyte
        // after its line end must have no effect.
        result = ProfileFormat::parse(ProfileFormat::format(texts) + QByteArray(1 << 20, 'z'));
        QCOMPARE(result.fieldsRead, 8);
        QCOMPARE(result.values[7].size(), longValue.size());
    }

    // The longest lines a save can make from values within the field limit read
    // back whole: the read bound follows from the limit.
    void longestLinesReadWhole_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<qsizetype>("bytes");

        // The limit counts UTF-16 units, not bytes, so the same limit gives lines of different
        // sizes.
        constexpr qsizetype limit = ProfileFormat::kMaxValueLength;
        const QString digits(limit, u'9');
        const QString wide(limit, u'あ');  // three bytes each
        QTest::newRow("eight fields full of digits") << QStringList(8, digits) << 8 * limit + 25;
        // Four full fields, one character, four characters and the fixed 25 bytes.
        QTest::newRow("full fields mixed with short and empty ones")
            << QStringList{digits, QString(), QStringLiteral("7"), digits, QStringLiteral("0930"), digits, QString(), digits}
            << 4 * limit + 1 + 4 + 25;
        // The worst case that sets the bound: a UTF-16 unit needs at most three bytes in UTF-8, so
        // 8 * 3 * limit + 25 must equal kMaxLineBytes. Raising the value limit alone makes this
        // row fail.
        QTest::newRow("eight fields full of three-byte characters") << QStringList(8, wide) << ProfileFormat::kMaxLineBytes;
        QString pairs;
        // Each character takes two units, so limit / 2 of them fill a field.
        for (qsizetype i = 0; i < limit / 2; ++i)
            pairs += QStringLiteral(u"\U0001F600");
        // A surrogate pair takes four bytes for two units, fewer per unit than the three-byte
        // characters. The sum is two fields of pairs, three of three-byte characters, one single
        // digit, one field of digits and the fixed 25.
        QTest::newRow("characters beyond the basic plane, mixed")
            << QStringList{pairs, wide, QStringLiteral("1"), digits, wide, QString(), pairs, wide}
            << 2 * (limit / 2) * 4 + 3 * limit * 3 + 1 + limit + 25;
    }
    void longestLinesReadWhole()
    {
        QFETCH(QStringList, values);
        QFETCH(qsizetype, bytes);
        // Makes sure the rows themselves stay within the limit, without which the size checks
        // would prove nothing.
        for (const QString& value : values)
            QVERIFY(value.size() <= ProfileFormat::kMaxValueLength);
        const QByteArray line = ProfileFormat::format(texts(values));
        QCOMPARE(line.size(), bytes);
        QVERIFY(line.size() <= ProfileFormat::kMaxLineBytes);
        // Whatever follows the line is not read.
        const ProfileFormat::ParseResult result = ProfileFormat::parse(line + QByteArray(1 << 16, '8'));
        QCOMPARE(result.fieldsRead, 8);
        QVERIFY(list(result.values) == values);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::newRow("example") << kExampleValues;
        QTest::newRow("all empty") << QStringList(8, QString());
        QTest::newRow("sparse")
            << QStringList{QString(), QStringLiteral("0930"), QString(), QStringLiteral("242"), QString(), QString(),
                           QString(), QStringLiteral("07")};
        QTest::newRow("non-ASCII") << QStringList(8, QStringLiteral(u"１２．５"));
        // Only a mark at the very start of the file is removed; these stand behind a quote and
        // must come back as part of the value.
        QTest::newRow("a value that begins with U+FEFF")
            << QStringList{QStringLiteral(u"\uFEFF1999"), QStringLiteral(u"\uFEFF"), QString(), QString(), QString(), QString(),
                           QString(), QString()};
    }
    void roundTrip()
    {
        QFETCH(QStringList, values);
        const ProfileFormat::ParseResult result = ProfileFormat::parse(ProfileFormat::format(texts(values)));
        QCOMPARE(list(result.values), values);
        // Empty values are written as a pair of quotes, so all eight fields are found even when
        // nothing was entered.
        QCOMPARE(result.fieldsRead, 8);
    }

private:
    // Filled by encodings_data and read by encodings, which works because Qt Test runs both on the
    // same object, the data slot first.
    QStringList m_replacedRows;
};

QTEST_GUILESS_MAIN(TestProfileFormat)
#include "tst_profileformat.moc"
