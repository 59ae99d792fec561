/*
 * Compares the blood type codes with numbers written out by hand, for each listed pair of group
 * and genotype under three Rh values. A second table holds pairs that do not belong together and
 * must give 0, and the Rh digit is also checked alone. Qt Test runs a slot once per row of the
 * slot with the same name plus `_data`.
 */
#include "tables/BloodTypeTable.h"

#include <QTest>

using namespace BloodTypeTable;
// addColumn and QFETCH identify a column's type through the metatype system. The macro must stand
// at global scope, outside the namespace of the enums.
Q_DECLARE_METATYPE(BloodTypeTable::Abo)
Q_DECLARE_METATYPE(BloodTypeTable::Genotype)
Q_DECLARE_METATYPE(BloodTypeTable::Rh)

class tst_BloodTypeTable : public QObject {
    Q_OBJECT
private slots:
    void code_data();
    void code();
    void genotypeOfAnotherGroupHasNoCode_data();
    void genotypeOfAnotherGroupHasNoCode();
    void rhDigit();
};

void tst_BloodTypeTable::code_data()
{
    QTest::addColumn<Abo>("abo");
    QTest::addColumn<Genotype>("genotype");
    QTest::addColumn<int>("positive");
    QTest::addColumn<int>("negative");
    QTest::addColumn<int>("unknown");

    QTest::newRow("O") << Abo::O << Genotype::None << 102 << 108 << 105;
    QTest::newRow("A") << Abo::A << Genotype::None << 202 << 208 << 205;
    // The digits build up by place: group A gives 200, AO adds 40 and a positive Rh adds 2, which
    // makes 242. Without a genotype the middle digit is 0.
    QTest::newRow("A AO") << Abo::A << Genotype::AO << 242 << 248 << 245;
    QTest::newRow("A AA") << Abo::A << Genotype::AA << 262 << 268 << 265;
    QTest::newRow("B") << Abo::B << Genotype::None << 302 << 308 << 305;
    QTest::newRow("B BO") << Abo::B << Genotype::BO << 322 << 328 << 325;
    QTest::newRow("B BB") << Abo::B << Genotype::BB << 382 << 388 << 385;
    QTest::newRow("AB") << Abo::AB << Genotype::None << 402 << 408 << 405;
}

void tst_BloodTypeTable::code()
{
    QFETCH(Abo, abo);
    QFETCH(Genotype, genotype);
    QFETCH(int, positive);
    QFETCH(int, negative);
    QFETCH(int, unknown);
    // The qualified name is needed: inside this class a plain `code` would find the test slot.
    QCOMPARE(BloodTypeTable::code(abo, genotype, Rh::Positive), positive);
    QCOMPARE(BloodTypeTable::code(abo, genotype, Rh::Negative), negative);
    QCOMPARE(BloodTypeTable::code(abo, genotype, Rh::Unknown), unknown);
}

void tst_BloodTypeTable::genotypeOfAnotherGroupHasNoCode_data()
{
    QTest::addColumn<Abo>("abo");
    QTest::addColumn<Genotype>("genotype");
    QTest::newRow("O AO") << Abo::O << Genotype::AO;
    QTest::newRow("A BO") << Abo::A << Genotype::BO;
    QTest::newRow("B AA") << Abo::B << Genotype::AA;
    QTest::newRow("AB BB") << Abo::AB << Genotype::BB;
}

void tst_BloodTypeTable::genotypeOfAnotherGroupHasNoCode()
{
    QFETCH(Abo, abo);
    QFETCH(Genotype, genotype);
    // The whole code falls to 0, not just the genotype digit: O with AO gives 0, not 102.
    QCOMPARE(BloodTypeTable::code(abo, genotype, Rh::Positive), 0);
}

void tst_BloodTypeTable::rhDigit()
{
    QCOMPARE(BloodTypeTable::rhDigit(Rh::Positive), 2);
    QCOMPARE(BloodTypeTable::rhDigit(Rh::Negative), 8);
    QCOMPARE(BloodTypeTable::rhDigit(Rh::Unknown), 5);
}

QTEST_APPLESS_MAIN(tst_BloodTypeTable)
#include "tst_bloodtypetable.moc"
