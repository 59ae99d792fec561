/*
 * Checks the key filtering rules in three data-driven tests: the action chosen for one character
 * code, the text left after filtering a whole string, and the recognition of full-width digits and
 * stops. Qt Test finds the private slots by name and runs each function ending in _data first,
 * then calls its partner once per row. Rows share no state, so a new case needs only a new row.
 */
#include "profile/KeyRule.h"

#include <QTest>

using KeyRule::Action;
// Lets QVariant carry the enum, which addColumn and QFETCH rely on; it has to stand at global
// scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(KeyRule::Action)

class tst_KeyRule : public QObject {
    Q_OBJECT
private slots:
    void forChar_data();
    void forChar();
    void filter_data();
    void filter();
    void fullWidthForms_data();
    void fullWidthForms();
};

void tst_KeyRule::forChar_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<Action>("action");

    QTest::newRow("Enter moves on") << 13 << Action::DiscardAndNext;
    QTest::newRow("Backspace") << 8 << Action::Pass;
    QTest::newRow("full stop") << int('.') << Action::Pass;
    // One row per digit, with the digit formatted into the name so that a failure shows which one
    // broke.
    for (char d = '0'; d <= '9'; ++d)
        QTest::addRow("digit %c", d) << int(d) << Action::Pass;
    QTest::newRow("minus") << int('-') << Action::Discard;
    QTest::newRow("slash") << int('/') << Action::Discard;
    QTest::newRow("colon, just above the digits") << int(':') << Action::Discard;
    QTest::newRow("letter a") << int('a') << Action::Discard;
    QTest::newRow("letter Z") << int('Z') << Action::Discard;
    QTest::newRow("space") << int(' ') << Action::Discard;
    QTest::newRow("Tab") << 9 << Action::Discard;
    QTest::newRow("line feed") << 10 << Action::Discard;
    QTest::newRow("below Backspace") << 7 << Action::Discard;
    QTest::newRow("NUL") << 0 << Action::Discard;
    QTest::newRow("copy shortcut 3") << 3 << Action::Discard;
    QTest::newRow("paste shortcut 22") << 22 << Action::Discard;
    QTest::newRow("cut shortcut 24") << 24 << Action::Discard;
    QTest::newRow("Escape") << 27 << Action::Discard;
    QTest::newRow("DEL") << 127 << Action::Discard;
    // The code column is an int, so it can hold values far beyond ASCII, here U+FF11 or 65297, and
    // also the -1 below, which is no character at all.
    QTest::newRow("full-width one") << int(u'１') << Action::Discard;
    QTest::newRow("full-width full stop") << int(u'．') << Action::Discard;
    QTest::newRow("kanji") << int(u'年') << Action::Discard;
    QTest::newRow("negative") << -1 << Action::Discard;
}

void tst_KeyRule::forChar()
{
    QFETCH(int, code);
    QFETCH(Action, action);
    QCOMPARE(KeyRule::forChar(code), action);
}

void tst_KeyRule::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");

    QTest::newRow("digits and stop kept whole") << QStringLiteral("0930.5") << QStringLiteral("0930.5");
    QTest::newRow("date with separators") << QStringLiteral("1999-09/30") << QStringLiteral("19990930");
    // QCOMPARE treats a null and an empty QString as equal, so this row accepts either.
    QTest::newRow("full-width digits dropped") << QStringLiteral(u"１９９９") << QString();
    QTest::newRow("mixed widths") << QStringLiteral(u"1９9９") << QStringLiteral("19");
    QTest::newRow("line breaks and blanks") << QStringLiteral(" 24\r\n2\t") << QStringLiteral("242");
    QTest::newRow("double quote never kept") << QStringLiteral("\"1\",\"2\"") << QStringLiteral("12");
    // The literal is split because a hex escape takes every hex digit after it: "\x031" would be
    // one character. Code 8 is dropped here, although forChar passes it as a key.
    QTest::newRow("control characters") << QStringLiteral("\x03" "1\x16" "2\x18" "\x08") << QStringLiteral("12");
    QTest::newRow("empty") << QString() << QString();
}

void tst_KeyRule::filter()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(KeyRule::filter(text), kept);
}

void tst_KeyRule::fullWidthForms_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("fullWidth");
    QTest::newRow("full-width zero") << QStringLiteral(u"０") << true;
    QTest::newRow("full-width nine") << QStringLiteral(u"９") << true;
    QTest::newRow("full-width full stop") << QStringLiteral(u"．") << true;
    // U+3002 lies well away from the full-width digits at U+FF10 to U+FF19, so a check on that
    // range alone would miss it.
    QTest::newRow("ideographic full stop") << QStringLiteral(u"。") << true;
    QTest::newRow("ASCII digit") << QStringLiteral("5") << false;
    QTest::newRow("full-width letter") << QStringLiteral(u"Ａ") << false;
    // U+FF1A directly follows the full-width nine, U+FF19, and so pins the upper end of the range.
    QTest::newRow("after full-width nine") << QStringLiteral(u"：") << false;
    QTest::newRow("kana") << QStringLiteral(u"あ") << false;
}

// What an input method types for a digit or a full stop: refused like every other
// character, and told apart.
void tst_KeyRule::fullWidthForms()
{
    QFETCH(QString, character);
    QFETCH(bool, fullWidth);
    // front() needs a non-empty string, so every row must supply a character.
    QCOMPARE(KeyRule::isFullWidthForm(character.front()), fullWidth);
    // Demands refusal only of full-width forms; the ASCII 5 row passes whether or not it is
    // admitted.
    QVERIFY(!KeyRule::admits(character.front()) || !fullWidth);
    if (fullWidth)
        QCOMPARE(KeyRule::forChar(character.front().unicode()), KeyRule::Action::Discard);
}

// Runs the tests without creating an application object. The moc include after it is needed
// because a Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(tst_KeyRule)
#include "tst_keyrule.moc"
