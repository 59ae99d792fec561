/*
 * Checks the ten maxims, their title and the step from a random value to a maxim number. Expected
 * texts are put together from lines, counted ideographic spaces and named code points, then
 * compared by code point, since several characters have near twins. Other slots check line breaks,
 * numbers outside the range and that no maxim is out of reach of the random choice.
 */
#include "tables/Maxims.h"

#include <QTest>

#include <cmath>

namespace {

// Code points that are easily mistaken for look-alikes.
constexpr char16_t kIdeographicSpace = 0x3000;
// U+FF5E is the fullwidth tilde in Unicode. U+301C looks much the same but would fail the
// comparison.
constexpr char16_t kWaveDash = 0xFF5E;         // ～
// The fullwidth form, not the ASCII exclamation mark U+0021.
constexpr char16_t kExclamation = 0xFF01;      // ！
// The katakana length mark, easily confused with a dash or the kanji for one.
constexpr char16_t kLongVowel = 0x30FC;        // ー
constexpr char16_t kMiddleDot = 0x30FB;        // ・

QString sp(int count) { return QString(count, QChar(kIdeographicSpace)); }
QString ch(char16_t c) { return QString(QChar(c)); }

// The lines of a box; text ending with a line break gives an empty last line.
QString lines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

}  // namespace

class TestMaxims : public QObject {
    Q_OBJECT

private slots:
    void textsAreExact_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        const QString none;
        // An empty entry between two lines makes a blank line, and one at the end makes the text
        // finish with a line break. Maxims 1 and 2 end that way; the others stop at their last
        // character.
        QTest::newRow("1") << 1
                           << lines({sp(1) + QStringLiteral(u"当たるも八卦") + ch(kExclamation), none,
                                     QStringLiteral(u"当たらぬのも八卦") + ch(kExclamation), none});
        QTest::newRow("2") << 2
                           << lines({sp(2) + QStringLiteral(u"この世に懸賞ある限り"), none,
                                     QStringLiteral(u"やめられまへんなあ") + ch(kWaveDash) + sp(1) + QStringLiteral(u"これは"), none});
        QTest::newRow("3") << 3 << QStringLiteral(u"今日のあんたはついとるで") + ch(kLongVowel);
        QTest::newRow("4") << 4 << QStringLiteral(u"戌の刻に買うべし");
        QTest::newRow("5") << 5
                           << lines({sp(1) + QStringLiteral(u"左手に扇子を") + ch(kExclamation), none,
                                     sp(1) + QStringLiteral(u"右手にペンを持ち"), none, QStringLiteral(u"ひらめく数字を書くべし")});
        QTest::newRow("6") << 6
                           << lines({QStringLiteral(u"迷い") + sp(3) + QStringLiteral(u"それは正常"), none,
                                     QStringLiteral(u"ひらめき") + sp(1) + QStringLiteral(u"それは幸運"), none,
                                     QStringLiteral(u"イメ") + ch(kLongVowel) + QStringLiteral(u"ジ") + sp(1) + QStringLiteral(u"それは確信"), none,
                                     sp(2) + QStringLiteral(u"鼓動の高鳴り"), none,
                                     sp(2) + QStringLiteral(u"それは祈り") + QString(3, QChar(kMiddleDot))});
        QTest::newRow("7") << 7 << QStringLiteral(u"隣の芝生を気にするな") + ch(kExclamation);
        QTest::newRow("8") << 8
                           << lines({sp(1) + QStringLiteral(u"おめでとうございます"), none,
                                     QStringLiteral(u"今日はラッキ") + ch(kLongVowel) + QStringLiteral(u"デ") + ch(kLongVowel) + QStringLiteral(u"です")});
        QTest::newRow("9") << 9 << lines({sp(4) + QStringLiteral(u"設定で"), none, QStringLiteral(u"おもみを付けて再トライ")});
        QTest::newRow("10") << 10
                            << lines({sp(2) + QStringLiteral(u"南の大地に幸運あり"), none, QStringLiteral(u"黄色いハンカチを持って行け")});
    }
    void textsAreExact()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        const QString actual = maximText(n);
        // Compared as code points so that a look-alike character shows up by its number.
        QCOMPARE(actual.toUcs4(), text.toUcs4());
    }

    void lineBreaksAreCrLfOnly()
    {
        for (int n = 1; n <= kMaximCount; ++n) {
            QString text = maximText(n);
            text.remove(QStringLiteral("\r\n"));
            // With the CR LF pairs removed, a CR or LF still present must have stood alone or in
            // the wrong order.
            QVERIFY2(!text.contains(u'\r') && !text.contains(u'\n'), qPrintable(QString::number(n)));
            QVERIFY2(!text.contains(u' '), "only ideographic spaces");
        }
    }

    void otherNumbersHaveNoText_data()
    {
        QTest::addColumn<int>("n");
        // 0 and 11 lie just outside the valid range of 1 to 10, where an off-by-one error would
        // show.
        QTest::newRow("0") << 0;
        QTest::newRow("11") << 11;
        QTest::newRow("-1") << -1;
        QTest::newRow("32767") << 32767;
    }
    void otherNumbersHaveNoText()
    {
        QFETCH(int, n);
        QVERIFY(maximText(n).isEmpty());
    }

    void title()
    {
        // The extra parentheses keep the commas of the list from splitting it into several macro
        // arguments.
        QCOMPARE(maximTitle().toUcs4(), (QList<uint>{0x4ECA, 0x56DE, 0x306E, 0x683C, 0x8A00}));
    }

    void numberFromRandom_data()
    {
        QTest::addColumn<float>("r");
        QTest::addColumn<int>("n");
        QTest::newRow("0 gives 1") << 0.0f << 1;
        // nextafter gives the closest smaller float, so the value sits right at the edge between
        // two maxims.
        QTest::newRow("just below 0.1 gives 1") << std::nextafter(0.1f, 0.0f) << 1;
        QTest::newRow("0.5 gives 6") << 0.5f << 6;
        // The range splits into tenths: 0.90625 times 10 is 9.0625, cut to 9, plus 1 gives 10. The
        // value is 29/32, which a float holds exactly.
        QTest::newRow("0.90625 gives 10") << 0.90625f << 10;
        QTest::newRow("just below 0.5 gives 5") << std::nextafter(0.5f, 0.0f) << 5;
        QTest::newRow("largest value below 1 gives 10") << std::nextafter(1.0f, 0.0f) << 10;
    }
    void numberFromRandom()
    {
        QFETCH(float, r);
        QFETCH(int, n);
        QCOMPARE(maximNumberFor(r), n);
    }

    void everyMaximCanBeChosen()
    {
        // One extra element lets the maxim number serve as the index; element 0 stays unused.
        QList<int> seen(kMaximCount + 1, 0);
        for (int i = 0; i < 1 << 12; ++i) {
            // Takes 4096 evenly spaced values from 0 up to just below 1. Dividing by a power of
            // two is exact here, and each maxim should come up about 410 times.
            const int n = maximNumberFor(static_cast<float>(i) / static_cast<float>(1 << 12));
            // Must come before the count, because a number out of range would index past the list.
            QVERIFY(n >= 1 && n <= kMaximCount);
            ++seen[n];
        }
        for (int n = 1; n <= kMaximCount; ++n)
            QVERIFY2(seen[n] > 0, qPrintable(QString::number(n)));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestMaxims)
#include "tst_maxims.moc"
