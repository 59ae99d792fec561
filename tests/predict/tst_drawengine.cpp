#include "base/DefaultRandomSource.h"
#include "predict/DrawEngine.h"

#include "FakeClock.h"
#include "ScriptedRandom.h"

#include <QDir>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

// Makes the type known to Qt's meta-type system, so that it can be a column of a test table and be
// taken out again with QFETCH.
Q_DECLARE_METATYPE(LotoSet)
Q_DECLARE_METATYPE(Ymd)

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Integer division drops the remainder: 2147483647 / 15 gives 143165576. The negative limit below
// truncates toward zero as well, so the two offsets differ only in sign.
constexpr std::int32_t kSaturatedOffset = std::numeric_limits<std::int32_t>::max() / 15;
constexpr std::int32_t kSaturatedNegativeOffset = std::numeric_limits<std::int32_t>::min() / 15;

// The choices the main window starts with: birth year, birth month and day,
// special day, draw date (profile values 1, 2, 6 and 7).
const QList<int> kStartChoices{0, 1, 1, 0};

// Profile texts from value number to text; the others stay empty.
QStringList profile(std::initializer_list<std::pair<int, QString>> values)
{
    // Starts with one empty text for each profile value, so a row needs to name only the values it
    // is about.
    QStringList texts(kProfileValueCount);
    // Value numbers count from 1 and list positions from 0, so number 7 lands at index 6. A number
    // outside 1 to kProfileValueCount would index outside the list.
    for (const auto& [number, text] : values)
        texts[number - 1] = text;
    return texts;
}

// Always gives the same value for a key; counts its calls.
class FixedKeyRandom final : public RandomSource {
public:
    explicit FixedKeyRandom(float value) : m_value(value) {}
    void Reseed(float) override {}
    // The lucky number is drawn by key alone, so the sequence and the seed can be inert here.
    float NextRandom() override { return 0.0f; }
    float RandomForKey(float) override { return m_value; }

private:
    float m_value = 0.0f;
};

// Switches the C library to a locale whose decimal separator is a comma, for
// as long as it lives. A system without such a locale gets one compiled from
// the system's locale sources into a private folder (LOCPATH), which needs no
// root rights and leaves the system untouched.
class CommaLocale {
public:
    CommaLocale()
    {
        // A null name only asks for the current locale. The text is copied because later setlocale
        // calls may overwrite the buffer it points to.
        m_saved = std::setlocale(LC_ALL, nullptr);
        // Installed locales are tried first, since building one takes seconds. The first that fits
        // ends the constructor with m_failure still empty, which is what active() reports.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
            if (trySet(name))
                return;
        }
        // The order matters: generated() sets LOCPATH, and only after that can setlocale find the
        // locale that was built. If the build fails, the second call is skipped.
        if (generated() && trySet("de_DE.UTF-8"))
            return;
        m_failure = QStringLiteral("no locale with a decimal comma is installed, and localedef could not build de_DE.UTF-8");
    }
    // Puts the saved locale back whether or not a comma locale was found, then removes LOCPATH if
    // this object set it, so that later tests run with the usual number format.
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, m_saved.constData());
        if (m_usedLocPath)
            qunsetenv("LOCPATH");
    }
    // A copy would restore the locale a second time from its own destructor, perhaps while the
    // other object still needs the comma.
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

private:
    // Leaves the named locale in force only when it really has a decimal comma; otherwise the
    // saved locale is in force on return.
    bool trySet(const char* name)
    {
        // On an unknown name setlocale returns null and changes nothing, so there is nothing to
        // put back.
        if (!std::setlocale(LC_ALL, name))
            return false;
        const char* point = std::localeconv()->decimal_point;
        // The separator is a string, so the check asks for exactly one comma and nothing after it.
        if (point && point[0] == ',' && point[1] == '\0')
            return true;
        // The locale exists but uses another separator, so it must not stay in force for the next
        // attempt or for the test.
        std::setlocale(LC_ALL, m_saved.constData());
        return false;
    }

    // Points LOCPATH at a folder holding the built locale. The folder is a function-level static,
    // so it outlives the single CommaLocale objects and is removed when the program ends. A failed
    // build is kept as null and is not tried again for the following rows.
    bool generated()
    {
        // Built once per test run; about two seconds.
        static const std::unique_ptr<QTemporaryDir> folder = [] {
            auto dir = std::make_unique<QTemporaryDir>();
            // Gives an empty path when localedef is not on the search path, which the next check
            // turns into a failed build.
            const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
            if (!dir->isValid() || localedef.isEmpty())
                return std::unique_ptr<QTemporaryDir>();
            // The output name is a full path, so localedef writes into the private folder instead
            // of the system's locale archive.
            QProcess process;
            process.start(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                      QStringLiteral("UTF-8"), dir->filePath(QStringLiteral("de_DE.UTF-8"))});
            // localedef may report warnings with a non-zero status and still
            // write a usable locale; setlocale decides.
            if (!process.waitForFinished(60000))
                return std::unique_ptr<QTemporaryDir>();
            return dir;
        }();
        if (!folder)
            return false;
        // LOCPATH names the parent folder; setlocale then looks for de_DE.UTF-8 inside it.
        qputenv("LOCPATH", QFile::encodeName(folder->path()));
        m_usedLocPath = true;
        return true;
    }

    QByteArray m_saved;
    QString m_failure;
    bool m_usedLocPath = false;
};

}  // namespace

// Qt Test runs each private slot as a test, once for every row that the slot of the same name
// ending in _data has added. A test without such a slot runs once.
class TestDrawEngine : public QObject {
    Q_OBJECT

private slots:
    void weightTable_data();
    void weightTable();

    void leadingNumber_data();
    void leadingNumber();
    // Shares the table of the plain test, so a new row there is checked under both locales.
    void leadingNumberUnderCommaLocale_data() { leadingNumber_data(); }
    void leadingNumberUnderCommaLocale();

    void seedOffset_data();
    void seedOffset();

    void drawNumber_data();
    void drawNumber();

    void drawDistinctFiveRedrawsAll_data();
    void drawDistinctFiveRedrawsAll();
    void drawDistinctFiveGivesDifferentNumbersInDrawOrder();

    void formatSet_data();
    void formatSet();

    void luckyNumberDependsOnTheDateAlone();
    void luckyNumberKeyOfTheDate_data();
    void luckyNumberKeyOfTheDate();
    void luckyNumberText_data();
    void luckyNumberText();

private:
    // Kept out of the slots section, as Qt Test would otherwise run it as a test of its own
    // without any rows.
    void checkLeadingNumber();
};

// Each list gives, for options 0, 1 and 2 of the group, the number of the profile value chosen.
// Group 3 with option 1, for example, gives value 6.
void TestDrawEngine::weightTable_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QList<int>>("valueNumbers");

    QTest::newRow("group 1: birth year, birth month and day, your anniversary") << 1 << QList<int>{1, 2, 3};
    QTest::newRow("group 2: birth year, birth month and day, dear person") << 2 << QList<int>{1, 2, 5};
    QTest::newRow("group 3: birth year, special day, blood type") << 3 << QList<int>{1, 6, 4};
    QTest::newRow("group 4: draw date, blood type, favourite number") << 4 << QList<int>{7, 4, 8};
}

void TestDrawEngine::weightTable()
{
    QFETCH(int, group);
    QFETCH(QList<int>, valueNumbers);
    // Options count from 0 while groups count from 1. Each list must hold at least kWeightOptions
    // entries, because indexing does not extend it.
    for (int option = 0; option < kWeightOptions; ++option)
        QCOMPARE(WeightTable(group, option), valueNumbers[option]);
    // Nothing outside the table is a profile value.
    QCOMPARE(WeightTable(group, -1), 0);
    // The first option past the end; the two checks below do the same for the groups just outside
    // 1 to kWeightGroups. The expected 0 is no valid value number, as those start at 1.
    QCOMPARE(WeightTable(group, kWeightOptions), 0);
    QCOMPARE(WeightTable(0, 0), 0);
    QCOMPARE(WeightTable(kWeightGroups + 1, 0), 0);
}

void TestDrawEngine::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // The largest double is about 1.8e308, so 400 nines are certain to overflow to infinity.
    const QString nines(400, u'9');
    QTest::newRow("leading zero ignored") << QStringLiteral(u"0930") << 930.0;
    QTest::newRow("month and day") << QStringLiteral(u"0216") << 216.0;
    QTest::newRow("eight-digit date") << QStringLiteral(u"19990912") << 19990912.0;
    QTest::newRow("blank, sign, fraction, trailing letter") << QStringLiteral(u" -12.5x") << -12.5;
    QTest::newRow("tabs and spaces before a plus sign") << QStringLiteral(u"\t  +7") << 7.0;
    QTest::newRow("point first") << QStringLiteral(u".5") << 0.5;
    QTest::newRow("sign and point first") << QStringLiteral(u"-.25") << -0.25;
    QTest::newRow("point last") << QStringLiteral(u"5.") << 5.0;
    QTest::newRow("second point ends the number") << QStringLiteral(u"1.2.3") << 1.2;
    QTest::newRow("comma is no decimal point") << QStringLiteral(u"1,5") << 1.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("only blanks") << QStringLiteral(u"   ") << 0.0;
    QTest::newRow("letters") << QStringLiteral(u"abc") << 0.0;
    QTest::newRow("lone point") << QStringLiteral(u".") << 0.0;
    QTest::newRow("lone sign") << QStringLiteral(u"-") << 0.0;
    QTest::newRow("blank after the sign") << QStringLiteral(u"- 5") << 0.0;
    QTest::newRow("blank inside the digits") << QStringLiteral(u"12 34") << 12.0;
    QTest::newRow("exponent ends the number") << QStringLiteral(u"1e5") << 1.0;
    QTest::newRow("capital exponent ends the number") << QStringLiteral(u"2.5E+3") << 2.5;
    // Only the 0 before the x counts. A C library strtod would take the whole text as hexadecimal
    // and give 26.
    QTest::newRow("hex prefix") << QStringLiteral(u"0x1A") << 0.0;
    QTest::newRow("ampersand radix prefix") << QStringLiteral(u"&H1A") << 0.0;
    QTest::newRow("infinity spelled out") << QStringLiteral(u"inf") << 0.0;
    QTest::newRow("400 digits, leading zeros") << (QString(399, u'0') + u'7') << 7.0;
    QTest::newRow("400 nines overflow") << nines << kInf;
    QTest::newRow("400 nines, negative") << (u'-' + nines) << -kInf;
    QTest::newRow("300-digit power of ten") << (u'1' + QString(299, u'0')) << 1e299;
    // 400 digits in all, but only the 200 before the point set the size: a 1 with 199 zeros is
    // 1e199, so a long text alone must not overflow.
    QTest::newRow("400 digits around a point")
        << (u'1' + QString(199, u'0') + u'.' + QString(200, u'0')) << 1e199;
    // The text falls short of a third by about 3e-401, far less than the spacing of doubles there,
    // so both have the same nearest double.
    QTest::newRow("400 threes after the point") << (QStringLiteral(u"0.") + QString(400, u'3')) << (1.0 / 3.0);
    // The value is 1e-400, below the smallest positive double of about 4.9e-324, so it becomes
    // zero.
    QTest::newRow("too small to tell from zero") << (QStringLiteral(u"0.") + QString(399, u'0') + u'1') << 0.0;
}

void TestDrawEngine::checkLeadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // Plain equality also lets the infinite rows match and makes a NaN fail. The message prints 17
    // significant digits, enough to tell any two different doubles apart.
    const double actual = LeadingNumber(text);
    // Exact: the written form has one nearest double.
    QVERIFY2(actual == expected,
             qPrintable(QStringLiteral("read %1, expected %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void TestDrawEngine::leadingNumber()
{
    checkLeadingNumber();
}

void TestDrawEngine::leadingNumberUnderCommaLocale()
{
    // Must live until the check below is done, since its destructor brings the old locale back.
    // QSKIP returns from the function, so the destructor runs then too.
    const CommaLocale locale;
    if (!locale.active())
        QSKIP(qPrintable(locale.failure()));
    // The locale is in force: the C library now stops at the point.
    QCOMPARE(std::strtod("1.5", nullptr), 1.0);
    checkLeadingNumber();
}

// Each row gives one option per group and the profile texts. The chosen values are read as numbers
// and added, the sum is rounded with halves going to the even neighbour and held to the 32-bit
// range, and dividing by 15 with truncation gives the expected offset.
void TestDrawEngine::seedOffset_data()
{
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QStringList>("profile");
    QTest::addColumn<int>("expected");

    const QString nines(400, u'9');
    // Options 0, 1, 1, 0 choose values 1, 2, 6 and 7. Value 7 is empty and counts as 0, and 51 /
    // 15 truncates to 3.
    QTest::newRow("start choices, 12 + 0034 + 5 + empty = 51")
        << kStartChoices
        << profile({{1, QStringLiteral(u"12")}, {2, QStringLiteral(u"0034")}, {6, QStringLiteral(u"5")}}) << 3;
    QTest::newRow("empty profile") << kStartChoices << profile({}) << 0;
    QTest::newRow("every choice of an empty profile") << QList<int>{2, 2, 2, 2} << profile({}) << 0;
    QTest::newRow("sum 14 gives 0") << kStartChoices << profile({{1, QStringLiteral(u"14")}}) << 0;
    QTest::newRow("sum 15 gives 1") << kStartChoices << profile({{1, QStringLiteral(u"15")}}) << 1;
    // Tells the rounding rule apart: 44 / 15 gives 2, whereas rounding the half up to 45 would
    // give 3.
    QTest::newRow("44.5 rounds to 44") << kStartChoices << profile({{1, QStringLiteral(u"44.5")}}) << 2;
    QTest::newRow("45.5 rounds to 46") << kStartChoices << profile({{1, QStringLiteral(u"45.5")}}) << 3;
    QTest::newRow("44.6 rounds to 45") << kStartChoices << profile({{1, QStringLiteral(u"44.6")}}) << 3;
    QTest::newRow("halves from two groups: 22.25 + 22.25 = 44.5")
        << kStartChoices << profile({{1, QStringLiteral(u"22.25")}, {2, QStringLiteral(u"22.25")}}) << 2;
    // Division must truncate toward zero: -44 / 15 is about -2.93 and gives -2, where rounding
    // down would give -3.
    QTest::newRow("-44.5 rounds to -44, truncates to -2")
        << kStartChoices << profile({{1, QStringLiteral(u"-44.5")}}) << -2;
    QTest::newRow("-45.5 rounds to -46, truncates to -3")
        << kStartChoices << profile({{1, QStringLiteral(u"-45.5")}}) << -3;
    QTest::newRow("-14 truncates to 0") << kStartChoices << profile({{1, QStringLiteral(u"-14")}}) << 0;
    // Option 0 is value 1 in groups 1 to 3 and value 7 in group 4, so the sum is 10 + 10 + 10 + 1
    // = 31 and 31 / 15 gives 2. A value chosen more than once counts each time.
    QTest::newRow("birth year chosen by three groups")
        << QList<int>{0, 0, 0, 0} << profile({{1, QStringLiteral(u"10")}, {7, QStringLiteral(u"1")}}) << 2;
    // Groups 3 and 4 both choose value 4, so the sum is 1 + 2 + 111 + 111 = 225, which is 15 times
    // 15.
    QTest::newRow("blood type chosen by two groups")
        << QList<int>{2, 2, 2, 1} << profile({{3, QStringLiteral(u"1")}, {5, QStringLiteral(u"2")}, {4, QStringLiteral(u"111")}})
        << 15;
    // The sum is 1000 + 200 + 30 + 7 = 1237, and 1237 / 15 truncates to 82. The four sizes differ
    // so that a wrongly chosen value would show.
    QTest::newRow("last choices: anniversary, dear person, blood type, favourite")
        << QList<int>{2, 2, 2, 2}
        << profile({{3, QStringLiteral(u"1000")}, {5, QStringLiteral(u"200")}, {4, QStringLiteral(u"30")}, {8, QStringLiteral(u"7")}})
        << 82;
    // 2^57 absorbs each 15 in turn; added in another order the sum would be 30.
    QTest::newRow("added in group order, in double")
        << kStartChoices
        << profile({{1, QStringLiteral(u"144115188075855872")}, {2, QStringLiteral(u"15")},
                    {6, QStringLiteral(u"15")}, {7, QStringLiteral(u"-144115188075855872")}})
        << 0;
    QTest::newRow("largest 32-bit sum") << kStartChoices << profile({{1, QStringLiteral(u"2147483647")}}) << 143165576;
    QTest::newRow("just past the 32-bit range")
        << kStartChoices << profile({{1, QStringLiteral(u"2147483648")}}) << kSaturatedOffset;
    // The sum is 199999999998. Without the limit the offset would be over 13 thousand million,
    // which no 32-bit integer holds.
    QTest::newRow("far past the 32-bit range")
        << kStartChoices << profile({{1, QStringLiteral(u"99999999999")}, {2, QStringLiteral(u"99999999999")}})
        << kSaturatedOffset;
    QTest::newRow("smallest 32-bit sum")
        << kStartChoices << profile({{1, QStringLiteral(u"-2147483648")}}) << kSaturatedNegativeOffset;
    QTest::newRow("below the 32-bit range")
        << kStartChoices << profile({{1, QStringLiteral(u"-2147483649.5")}}) << kSaturatedNegativeOffset;
    QTest::newRow("infinite sum") << kStartChoices << profile({{1, nines}}) << kSaturatedOffset;
    QTest::newRow("negative infinite sum") << kStartChoices << profile({{2, u'-' + nines}}) << kSaturatedNegativeOffset;
    // The sum of opposite infinities is NaN, which is neither above nor below a limit; the
    // expected offset is 0.
    QTest::newRow("infinity minus infinity") << kStartChoices << profile({{1, nines}, {2, u'-' + nines}}) << 0;
}

void TestDrawEngine::seedOffset()
{
    QFETCH(QList<int>, choices);
    QFETCH(QStringList, profile);
    QFETCH(int, expected);

    // Turns the row's lists into the fixed arrays that SeedOffset takes. Position g holds the
    // choice of group g + 1, and position k the text of value k + 1.
    WeightChoices weights{};
    for (int g = 0; g < kWeightGroups; ++g)
        weights[static_cast<std::size_t>(g)] = choices[g];
    ProfileTexts texts;
    for (int k = 0; k < kProfileValueCount; ++k)
        texts[static_cast<std::size_t>(k)] = profile[k];
    QCOMPARE(SeedOffset(weights, texts), expected);
}

// The range from 0 up to 1 is cut into 31 equal parts, one for each number. The rows take both
// ends, the middle of some parts and the floats next to the borders at 1/31 and 30/31.
void TestDrawEngine::drawNumber_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("expected");

    QTest::newRow("zero") << 0.0f << 1;
    QTest::newRow("smallest step") << 0x1.0p-24f << 1;
    QTest::newRow("middle of 16") << ScriptedRandom::forNumber(16) << 16;
    QTest::newRow("middle of 31") << ScriptedRandom::forNumber(31) << 31;
    QTest::newRow("largest value below 1") << std::nextafter(1.0f, 0.0f) << 31;
    QTest::newRow("just below 1/31") << std::nextafter(1.0f / 31.0f, 0.0f) << 1;
    QTest::newRow("just above 30/31") << std::nextafter(30.0f / 31.0f, 1.0f) << 31;
    // A source that breaks its contract still gives a number in range.
    QTest::newRow("out of contract: 1") << 1.0f << 31;
    QTest::newRow("out of contract: negative") << -0.5f << 1;
    // Every ordered comparison with NaN is false, so it could slip past a simple range check; the
    // result must still be 1.
    QTest::newRow("out of contract: NaN") << std::numeric_limits<float>::quiet_NaN() << 1;
}

void TestDrawEngine::drawNumber()
{
    QFETCH(float, r);
    QFETCH(int, expected);
    ScriptedRandom random;
    random.script({r});
    QCOMPARE(DrawNumber(random), expected);
    // One number must use up exactly one random value, or the later numbers of a scripted sequence
    // would shift.
    QCOMPARE(random.nextCalls(), 1);
}

// The empty comments in the scripts mark where a new attempt starts. The repeats stand at
// different places, neighbours as well as the first and last number, so comparing only neighbours
// would not pass.
void TestDrawEngine::drawDistinctFiveRedrawsAll_data()
{
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<LotoSet>("expected");

    QTest::newRow("no repeat: one attempt, draw order kept") << QList<int>{31, 30, 29, 28, 27} << LotoSet{31, 30, 29, 28, 27};
    // The second 3 spoils the attempt. 9, 11 and 20 are still drawn and then dropped, so none of
    // them may appear in the result.
    QTest::newRow("first equals second")
        << QList<int>{3, 3, 9, 11, 20, /**/ 30, 1, 22, 16, 8} << LotoSet{30, 1, 22, 16, 8};
    QTest::newRow("fourth equals fifth")
        << QList<int>{4, 5, 6, 7, 7, /**/ 12, 2, 25, 19, 31} << LotoSet{12, 2, 25, 19, 31};
    QTest::newRow("first equals fifth")
        << QList<int>{9, 1, 2, 3, 9, /**/ 10, 11, 12, 13, 14} << LotoSet{10, 11, 12, 13, 14};
    QTest::newRow("two failed attempts")
        << QList<int>{1, 1, 1, 1, 1, /**/ 2, 3, 4, 5, 2, /**/ 6, 7, 8, 9, 10} << LotoSet{6, 7, 8, 9, 10};
}

void TestDrawEngine::drawDistinctFiveRedrawsAll()
{
    QFETCH(QList<int>, script);
    QFETCH(LotoSet, expected);
    ScriptedRandom random;
    random.scriptNumbers(script);
    // Scripted numbers make the outcome certain. Replacing only the repeated number would give
    // another set and leave part of the script unused, which the counts below would show.
    QCOMPARE(DrawDistinctFive(random), expected);
    // Every attempt draws all five: the whole script is used, in steps of five.
    QCOMPARE(random.nextCalls(), script.size());
    QCOMPARE(random.nextCalls() % kSetSize, 0);
    QCOMPARE(random.scriptLeft(), 0);
    QVERIFY(random.reseeds().isEmpty());
}

void TestDrawEngine::drawDistinctFiveGivesDifferentNumbersInDrawOrder()
{
    DefaultRandomSource random;
    bool sawDescending = false;
    // Many sets are drawn from the real source, because a missed repeat would show up only in some
    // of them.
    for (int i = 0; i < 20000; ++i) {
        const LotoSet set = DrawDistinctFive(random);
        for (std::size_t a = 0; a < set.size(); ++a) {
            QVERIFY(set[a] >= 1 && set[a] <= 31);
            for (std::size_t b = a + 1; b < set.size(); ++b)
                QVERIFY(set[a] != set[b]);
        }
        // In a set sorted upwards the first number is never above the last. In draw order this
        // happens in about half of the sets, so one case among 20000 is as good as certain.
        sawDescending = sawDescending || set[0] > set[4];
    }
    QVERIFY(sawDescending);  // never sorted
}

// The text is one blank, then the numbers with three blanks between them and no padding. The
// length is therefore 1 + 4 * 3 plus the digits: 7 12 3 28 19 has 8 digits and gives 21.
void TestDrawEngine::formatSet_data()
{
    QTest::addColumn<LotoSet>("set");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("length");

    QTest::newRow("7 12 3 28 19") << LotoSet{7, 12, 3, 28, 19} << QStringLiteral(u" 7   12   3   28   19") << 21;
    QTest::newRow("1 to 5") << LotoSet{1, 2, 3, 4, 5} << QStringLiteral(u" 1   2   3   4   5") << 18;
    QTest::newRow("31 down to 27, not sorted") << LotoSet{31, 30, 29, 28, 27} << QStringLiteral(u" 31   30   29   28   27") << 23;
}

void TestDrawEngine::formatSet()
{
    QFETCH(LotoSet, set);
    QFETCH(QString, expected);
    QFETCH(int, length);
    const QString text = FormatSet(set);
    QCOMPARE(text, expected);
    // Counts the characters apart from the literal above, where a missing or extra blank is hard
    // to see.
    QCOMPARE(text.size(), length);
}

void TestDrawEngine::luckyNumberDependsOnTheDateAlone()
{
    FakeClock clock;
    clock.setToday(Ymd{1999, 12, 31});
    DefaultRandomSource random;
    const LuckyResult first = LuckyNumber(random, clock);
    QVERIFY(first.number >= 1 && first.number <= 31);

    // Draws, reseeds and another day's number in between change nothing.
    for (int i = 0; i < 13; ++i)
        DrawNumber(random);
    // The lucky number must come from the key alone, so neither a new seed nor the position in the
    // sequence may change it.
    random.Reseed(43210.5f);
    DrawDistinctFive(random);
    clock.setToday(Ymd{2001, 1, 1});
    LuckyNumber(random, clock);
    clock.setToday(Ymd{1999, 12, 31});
    QCOMPARE(LuckyNumber(random, clock).number, first.number);

    // The next run of the program, with its own start state, gives it too.
    DefaultRandomSource nextRun;
    // A separate source object stands for a fresh start: nothing from the first source can reach
    // it.
    QCOMPARE(LuckyNumber(nextRun, clock).number, first.number);

    // A date with the same sum of year, month and day shares it.
    clock.setToday(Ymd{2000, 12, 30});
    // 2000 + 12 + 30 and 1999 + 12 + 31 both make 2042, and the key is built from that sum.
    QCOMPARE(LuckyNumber(random, clock).number, first.number);
}

// The key is the negated sum of year, month and day: 1999 + 9 + 12 = 2020 gives -2020. Whole
// numbers of this size are exact in a float, so the keys can be compared directly.
void TestDrawEngine::luckyNumberKeyOfTheDate_data()
{
    QTest::addColumn<Ymd>("date");
    QTest::addColumn<float>("key");

    QTest::newRow("1999-09-12") << Ymd{1999, 9, 12} << -2020.0f;
    QTest::newRow("1999-12-31") << Ymd{1999, 12, 31} << -2042.0f;
    QTest::newRow("2000-12-30 shares the key") << Ymd{2000, 12, 30} << -2042.0f;
    QTest::newRow("2100-12-31") << Ymd{2100, 12, 31} << -2143.0f;
}

void TestDrawEngine::luckyNumberKeyOfTheDate()
{
    QFETCH(Ymd, date);
    QFETCH(float, key);
    FakeClock clock;
    clock.setToday(date);
    ScriptedRandom random;
    LuckyNumber(random, clock);
    // Comparing the whole list also proves that the source was asked by key exactly once; the two
    // checks below show that the sequence and the seed were left alone.
    QCOMPARE(random.keys(), QList<float>{key});
    QCOMPARE(random.nextCalls(), 0);
    QVERIFY(random.reseeds().isEmpty());
}

void TestDrawEngine::luckyNumberText_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero gives 1") << 0.0f << 1 << QStringLiteral(u"1");
    QTest::newRow("seven: one digit") << ScriptedRandom::forNumber(7) << 7 << QStringLiteral(u"7");
    QTest::newRow("twenty-three") << ScriptedRandom::forNumber(23) << 23 << QStringLiteral(u"23");
    QTest::newRow("largest value below 1") << std::nextafter(1.0f, 0.0f) << 31 << QStringLiteral(u"31");
}

void TestDrawEngine::luckyNumberText()
{
    QFETCH(float, r);
    QFETCH(int, number);
    QFETCH(QString, text);
    // No date is set, because the fixed source gives the same value for whatever key the date
    // leads to.
    FakeClock clock;
    FixedKeyRandom random(r);
    const LuckyResult lucky = LuckyNumber(random, clock);
    QCOMPARE(lucky.number, number);
    QCOMPARE(lucky.text, text);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDrawEngine)
#include "tst_drawengine.moc"
