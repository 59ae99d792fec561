#include "profile/ProfileFormat.h"

#include "ProfileExamples.h"

#include <QTest>

namespace {

using ProfileExamples::list;
using ProfileExamples::texts;
const QStringList& kExampleValues = ProfileExamples::kValues;
const QByteArray& kExampleLine = ProfileExamples::kLine;

}  // namespace

class TestProfileFormat : public QObject {
    Q_OBJECT

private slots:
    void formatIsByteExact_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("example values: 66 bytes") << kExampleValues << kExampleLine;
        QTest::newRow("eight empty values: 25 bytes") << QStringList(8, QString()) << QByteArray("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
        QTest::newRow("full stops and leading zeros kept")
            << QStringList{QStringLiteral("0.5"), QStringLiteral("0001"), QString(), QStringLiteral("."),
                           QString(), QString(), QString(), QStringLiteral("07")}
            << QByteArray("\"0.5\",\"0001\",\"\",\".\",\"\",\"\",\"\",\"07\"\r\n");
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
        QCOMPARE(ProfileFormat::format(ProfileTexts{}).size(), 25);
    }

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
        QTest::newRow("text after field 8 is not read")
            << kExampleLine.chopped(2) + ",\"99\",garbage\"\r\n" << kExampleValues << 8;
        QTest::newRow("second line is not read") << kExampleLine + "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\"\r\n" << kExampleValues << 8;
        QTest::newRow("empty file") << QByteArray() << empty << 0;
        QTest::newRow("empty first line") << QByteArray("\r\n") + kExampleLine << empty << 0;
        QTest::newRow("three fields")
            << QByteArray("\"1999\",\"0930\",\"12345678\"\r\n")
            << QStringList{QStringLiteral("1999"), QStringLiteral("0930"), QStringLiteral("12345678"), QString(),
                           QString(), QString(), QString(), QString()}
            << 3;
        QTest::newRow("line ends after a comma")
            << QByteArray("\"1999\",\r\n")
            << QStringList{QStringLiteral("1999"), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << 1;
        QTest::newRow("unclosed quote")
            << QByteArray("\"1999\",\"0930\r\n\",\"x\"")
            << QStringList{QStringLiteral("1999"), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << 1;
        QTest::newRow("unquoted field stops reading")
            << QByteArray("\"1999\",0930,\"12345678\"\r\n")
            << QStringList{QStringLiteral("1999"), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << 1;
        QTest::newRow("text between quote and comma stops reading")
            << QByteArray("\"1999\"x,\"0930\"\r\n")
            << QStringList{QStringLiteral("1999"), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << 1;
        QTest::newRow("blank before a field stops reading")
            << QByteArray("\"1999\", \"0930\"\r\n")
            << QStringList{QStringLiteral("1999"), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << 1;
        QTest::newRow("binary bytes") << QByteArray("\x00\xff\xfe\"\x01", 5) << empty << 0;
        QTest::newRow("NUL inside a value")
            << QByteArray("\"a\x00" "b\"", 5)
            << QStringList{QString::fromUtf16(u"a\u0000b", 3), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << 1;
        QTest::newRow("UTF-8 value")
            << QByteArray("\"\xe7\x89\xb9\xe5\x88\xa5\"")
            << QStringList{QStringLiteral(u"特別"), QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            << 1;
        QTest::newRow("broken UTF-8 becomes replacement characters")
            << QByteArray("\"\xc3\",\"x\"")
            << QStringList{QStringLiteral(u"\uFFFD"), QStringLiteral("x"), QString(), QString(), QString(), QString(), QString(), QString()}
            << 2;
    }
    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, values);
        QFETCH(int, fieldsRead);
        const ProfileFormat::ParseResult result = ProfileFormat::parse(bytes);
        QCOMPARE(list(result.values), values);
        QCOMPARE(result.fieldsRead, fieldsRead);
    }

    void parseStopsAtTheBound()
    {
        // A closing quote beyond the bound is not seen: the field is unclosed.
        QByteArray huge = "\"1999\",\"" + QByteArray(ProfileFormat::kMaxLineBytes, '1') + "\",\"x\"\r\n";
        ProfileFormat::ParseResult result = ProfileFormat::parse(huge);
        QCOMPARE(result.fieldsRead, 1);
        QCOMPARE(result.values[0], QStringLiteral("1999"));
        QVERIFY(result.values[1].isEmpty());

        // Within the bound a long line still reads whole.
        const QByteArray longValue(ProfileFormat::kMaxLineBytes - 100, '7');
        ProfileTexts texts;
        texts[7] = QString::fromLatin1(longValue);
        result = ProfileFormat::parse(ProfileFormat::format(texts) + QByteArray(1 << 20, 'z'));
        QCOMPARE(result.fieldsRead, 8);
        QCOMPARE(result.values[7].size(), longValue.size());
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
    }
    void roundTrip()
    {
        QFETCH(QStringList, values);
        const ProfileFormat::ParseResult result = ProfileFormat::parse(ProfileFormat::format(texts(values)));
        QCOMPARE(list(result.values), values);
        QCOMPARE(result.fieldsRead, 8);
    }
};

QTEST_GUILESS_MAIN(TestProfileFormat)
#include "tst_profileformat.moc"
