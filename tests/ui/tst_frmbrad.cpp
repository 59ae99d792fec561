/*
 * Tests a dialog that turns a choice of blood type into a three-digit code and writes it into a
 * line edit on request. Before each test function and each data row, init() builds a new dialog on
 * a field that holds 248. The tests then click options by object name, read the code from the
 * label and check which options are checked and which frames are enabled. The button Command1 is
 * expected to change the field, while closing the window or pressing Escape must leave it alone.
 */
#include "FakeServices.h"
#include "profile/ModMain.h"
#include "toolkit/AppServices.h"
#include "toolkit/Twips.h"
#include "ui/design/BgrColor.h"
#include "ui/windows/frmBrad.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

const QStringList kGenotypeOptions{QStringLiteral("opABO_1(0)"), QStringLiteral("opABO_1(1)"),
                                   QStringLiteral("opABO_2(0)"), QStringLiteral("opABO_2(1)")};

}  // namespace

class tst_frmBrad : public QObject, protected FakeServices {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void design();
    void loadState();
    void clickSequences_data();
    void clickSequences();
    void copyWritesExactlyTheCode_data();
    void copyWritesExactlyTheCode();
    void titleBarCloseCopiesNothing();
    void escapeDoesNotClose();
    void freshOpeningStartsAgain();

private:
    QRadioButton* option(const QString& name) const { return m_window->findChild<QRadioButton*>(name); }
    QGroupBox* frame(const char* name) const { return m_window->findChild<QGroupBox*>(QString::fromLatin1(name)); }
    QString code() const { return m_window->findChild<QLabel*>(QStringLiteral("lbBrad"))->text(); }
    void click(const QString& name);

    std::unique_ptr<QWidget> m_settings;
    QLineEdit* m_field = nullptr;
    std::unique_ptr<frmBrad> m_window;
};

void tst_frmBrad::init()
{
    // A new ModMain clears the Brad_Flag that the dialog of an earlier test has set. The colour
    // must be in place before the dialog is built, as design() compares the options with it.
    m_modMain = ModMain{};
    m_modMain.Back_Color = 0xC0FFC0;
    m_settings = std::make_unique<QWidget>();
    // 248 differs from the code 202 at opening, so a copy made by mistake at that point would
    // show.
    m_field = new QLineEdit(QStringLiteral("248"), m_settings.get());
    m_window = std::make_unique<frmBrad>(m_services, m_field, m_settings.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_frmBrad::cleanup()
{
    // The dialog goes first, as it was given m_field and m_settings, and m_settings takes the
    // field with it.
    m_window.reset();
    m_settings.reset();
}

void tst_frmBrad::click(const QString& name)
{
    QRadioButton* target = option(name);
    QVERIFY2(target, qPrintable(name));
    // Hits the indicator near the left edge: a radio button answers only over its indicator and
    // text, so the middle of a wide one could miss.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(6, target->height() / 2));
}

void tst_frmBrad::design()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral(u"血液型対応表"));
    // A twip is 1/1440 inch; at 96 dots per inch 15 of them make a pixel, so 6360 by 4830 comes to
    // 424 by 322.
    QCOMPARE(m_window->size(), twipsSize(6360, 4830));
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    // init() does not empty this list. This test is declared first and so runs first, which is why
    // just one window is expected.
    QCOMPARE(m_toolkit.centred, QList<QWidget*>{m_window.get()});

    struct Option {
        const char* name;
        const char* parent;
        const char16_t* caption;
        QRect place;
    };
    for (const Option& o : {
             Option{"opABO(0)", "Frame1", u"Ｏ型（ＯＯ型）", twipsRect(330, 345, 1500, 375)},
             Option{"opABO(1)", "Frame1", u"Ａ型（遺伝子型では分からない人）", twipsRect(330, 825, 2925, 375)},
             Option{"opABO(2)", "Frame1", u"Ｂ型（遺伝子型では分からない人）", twipsRect(330, 1695, 3030, 375)},
             Option{"opABO(3)", "Frame1", u"ＡＢ型", twipsRect(330, 2760, 1170, 375)},
             Option{"opABO_1(0)", "Frame3(0)", u"ＡＯ型", twipsRect(195, 225, 945, 240)},
             Option{"opABO_1(1)", "Frame3(0)", u"ＡＡ型", twipsRect(1560, 255, 945, 240)},
             Option{"opABO_2(0)", "Frame3(1)", u"ＢＯ型", twipsRect(210, 240, 765, 255)},
             Option{"opABO_2(1)", "Frame3(1)", u"ＢＢ型", twipsRect(1545, 240, 765, 255)},
             Option{"opRH(0)", "Frame2", u"ＲＨ＋　型", twipsRect(300, 525, 1185, 510)},
             Option{"opRH(1)", "Frame2", u"ＲＨ－　型", twipsRect(300, 1335, 1185, 510)},
             Option{"opRH(2)", "Frame2", u"不明", twipsRect(300, 2175, 1155, 420)},
         }) {
        QRadioButton* button = option(QString::fromLatin1(o.name));
        QVERIFY2(button, o.name);
        QCOMPARE(button->text(), QString::fromUtf16(o.caption));
        QCOMPARE(button->parentWidget()->objectName(), QString::fromLatin1(o.parent));
        QCOMPARE(button->geometry(), o.place);
        // Type, genotype and Rh must each allow a choice of their own; were type and genotype in
        // one exclusive group, choosing AO would uncheck A.
        QVERIFY2(button->group() && button->group()->exclusive(), o.name);
        QCOMPARE(button->palette().color(QPalette::Window), colorFromBgr(0xC0FFC0));
    }
    QCOMPARE(frame("Frame3(0)")->parentWidget(), frame("Frame1"));
    QCOMPARE(frame("Frame3(1)")->parentWidget(), frame("Frame1"));
    QCOMPARE(frame("Frame1")->title(), QStringLiteral(u"ＡＢＯ式血液型"));
    QCOMPARE(frame("Frame2")->title(), QStringLiteral(u"ＲＨ式血液型"));
    QCOMPARE(frame("Frame1")->geometry(), twipsRect(240, 225, 3840, 3330));
    QCOMPARE(frame("Frame2")->geometry(), twipsRect(4305, 225, 1755, 3330));
    // Four groups, none sharing its buttons with another.
    QVERIFY(option(QStringLiteral("opABO(0)"))->group() != option(QStringLiteral("opABO_1(0)"))->group());
    QVERIFY(option(QStringLiteral("opABO_1(0)"))->group() != option(QStringLiteral("opABO_2(0)"))->group());
    QVERIFY(option(QStringLiteral("opABO(0)"))->group() != option(QStringLiteral("opRH(0)"))->group());

    auto* copy = m_window->findChild<QPushButton*>(QStringLiteral("Command1"));
    QCOMPARE(copy->text(), QStringLiteral(u"これをコピーして終了"));
    QCOMPARE(copy->geometry(), twipsRect(690, 4140, 2880, 450));
    auto* lbBrad = m_window->findChild<QLabel*>(QStringLiteral("lbBrad"));
    QCOMPARE(lbBrad->geometry(), twipsRect(5130, 4140, 915, 480));
    QCOMPARE(lbBrad->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(lbBrad->alignment() & Qt::AlignHCenter);
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral(u"対応値"));
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
             QStringLiteral(u"上記の中から該当するものをすべて選んでください。"));
}

void tst_frmBrad::loadState()
{
    // 2 for type A, 0 for no genotype, 2 for Rh+.
    QCOMPARE(code(), QStringLiteral("202"));
    QVERIFY(option(QStringLiteral("opABO(1)"))->isChecked());
    QVERIFY(option(QStringLiteral("opRH(0)"))->isChecked());
    for (const QString& name : kGenotypeOptions)
        QVERIFY(!option(name)->isChecked());
    QVERIFY(frame("Frame3(0)")->isEnabled());
    QVERIFY(!frame("Frame3(1)")->isEnabled());
    // Opening alone sets the flag; nothing has been copied.
    QVERIFY(m_modMain.Brad_Flag);
    QCOMPARE(m_field->text(), QStringLiteral("248"));
}

// The hundreds stand for the type (O 1, A 2, B 3, AB 4), the tens for the genotype (none 0, AO 4,
// AA 6, BO 2, BB 8) and the units for Rh (plus 2, minus 8, unknown 5). A with AA and Rh- thus
// gives 200 + 60 + 8 = 268. Each row starts from a new dialog at 202.
void tst_frmBrad::clickSequences_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("genotype");  // the one selected genotype option, or ""
    QTest::addColumn<bool>("aFrame");
    QTest::addColumn<bool>("bFrame");

    const QStringList aaRhMinus{QStringLiteral("opABO(1)"), QStringLiteral("opABO_1(1)"), QStringLiteral("opRH(1)")};
    QTest::newRow("A, AA, Rh-") << aaRhMinus << QStringLiteral("268") << QStringLiteral("opABO_1(1)") << true << false;
    // No state passes from row to row, so the longer rows repeat the clicks of the shorter ones
    // first.
    const QStringList thenB = aaRhMinus + QStringList{QStringLiteral("opABO(2)")};
    // 268 becomes 308: the type changes to 3, the tens of AA fall away and Rh- keeps its 8.
    QTest::newRow("... then B clears AA") << thenB << QStringLiteral("308") << QString() << false << true;
    const QStringList thenBB = thenB + QStringList{QStringLiteral("opABO_2(1)")};
    QTest::newRow("... then BB") << thenBB << QStringLiteral("388") << QStringLiteral("opABO_2(1)") << false << true;
    QTest::newRow("... then unknown Rh") << thenBB + QStringList{QStringLiteral("opRH(2)")} << QStringLiteral("385")
                                         << QStringLiteral("opABO_2(1)") << false << true;
    QTest::newRow("AO then Rh- keeps the genotype")
        << QStringList{QStringLiteral("opABO_1(0)"), QStringLiteral("opRH(1)")} << QStringLiteral("248")
        << QStringLiteral("opABO_1(0)") << true << false;
    QTest::newRow("O with unknown Rh") << QStringList{QStringLiteral("opABO(0)"), QStringLiteral("opRH(2)")}
                                       << QStringLiteral("105") << QString() << false << false;
    QTest::newRow("AB with Rh-") << QStringList{QStringLiteral("opABO(3)"), QStringLiteral("opRH(1)")}
                                 << QStringLiteral("408") << QString() << false << false;
    QTest::newRow("BO with Rh+") << QStringList{QStringLiteral("opABO(2)"), QStringLiteral("opABO_2(0)")}
                                 << QStringLiteral("322") << QStringLiteral("opABO_2(0)") << false << true;
    QTest::newRow("from BO with Rh+, O clears BO")
        << QStringList{QStringLiteral("opABO(2)"), QStringLiteral("opABO_2(0)"), QStringLiteral("opABO(0)")}
        << QStringLiteral("102") << QString() << false << false;
    // The reverse order, 202 to 205 to 245, shows that a genotype click keeps the Rh digit.
    QTest::newRow("Rh first, then AO") << QStringList{QStringLiteral("opRH(2)"), QStringLiteral("opABO_1(0)")}
                                       << QStringLiteral("245") << QStringLiteral("opABO_1(0)") << true << false;
    // The tens are replaced, not added: 242 becomes 262, where adding 60 would give 302.
    QTest::newRow("AO then AA in the same group")
        << QStringList{QStringLiteral("opABO_1(0)"), QStringLiteral("opABO_1(1)")} << QStringLiteral("262")
        << QStringLiteral("opABO_1(1)") << true << false;
    // 382 falls back to 202. Type A returns without a genotype, so both BB and its 80 must be
    // gone.
    QTest::newRow("back from B with BB to A")
        << QStringList{QStringLiteral("opABO(2)"), QStringLiteral("opABO_2(1)"), QStringLiteral("opABO(1)")}
        << QStringLiteral("202") << QString() << true << false;
    // A disabled frame disables its children as well, and a disabled button takes no mouse press
    // in Qt, so the code stays at 202.
    QTest::newRow("a disabled frame takes no click: BO at load")
        << QStringList{QStringLiteral("opABO_2(0)")} << QStringLiteral("202") << QString() << true << false;
    QTest::newRow("a disabled frame takes no click: AO after O")
        << QStringList{QStringLiteral("opABO(0)"), QStringLiteral("opABO_1(0)")} << QStringLiteral("102") << QString()
        << false << false;
    QTest::newRow("O, then Rh- and unknown in turn")
        << QStringList{QStringLiteral("opABO(0)"), QStringLiteral("opRH(1)"), QStringLiteral("opRH(2)"),
                       QStringLiteral("opRH(0)")}
        << QStringLiteral("102") << QString() << false << false;
}

void tst_frmBrad::clickSequences()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, code);
    QFETCH(QString, genotype);
    QFETCH(bool, aFrame);
    QFETCH(bool, bFrame);

    for (const QString& name : clicks)
        click(name);
    QCOMPARE(this->code(), code);
    for (const QString& name : kGenotypeOptions)
        QCOMPARE(option(name)->isChecked(), name == genotype);
    QCOMPARE(frame("Frame3(0)")->isEnabled(), aFrame);
    QCOMPARE(frame("Frame3(1)")->isEnabled(), bFrame);
    QCOMPARE(m_field->text(), QStringLiteral("248"));  // nothing copied yet
}

void tst_frmBrad::copyWritesExactlyTheCode_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("copied");
    QTest::newRow("load code") << QStringList{} << QStringLiteral("202");
    QTest::newRow("AO") << QStringList{QStringLiteral("opABO_1(0)")} << QStringLiteral("242");
    QTest::newRow("BB unknown") << QStringList{QStringLiteral("opABO(2)"), QStringLiteral("opABO_2(1)"),
                                               QStringLiteral("opRH(2)")}
                                << QStringLiteral("385");
}

void tst_frmBrad::copyWritesExactlyTheCode()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, copied);
    for (const QString& name : clicks)
        click(name);
    QTest::mouseClick(m_window->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(m_field->text(), copied);
    QCOMPARE(m_field->text().size(), 3);
    // Accepting hides the dialog but m_window still owns it, so its result can be read.
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
}

void tst_frmBrad::titleBarCloseCopiesNothing()
{
    // The dialog from init() has already set the flag; clearing it and building another shows that
    // a dialog closed without copying sets it too.
    m_modMain.Brad_Flag = false;
    m_window = std::make_unique<frmBrad>(m_services, m_field, m_settings.get());
    m_window->show();
    // The code is now 402, so an unwanted copy would change the field.
    click(QStringLiteral("opABO(3)"));
    m_window->close();
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Rejected));
    QCOMPARE(m_field->text(), QStringLiteral("248"));
    QVERIFY(m_modMain.Brad_Flag);
}

void tst_frmBrad::escapeDoesNotClose()
{
    // A plain QDialog rejects on Escape, so the dialog has to hold that key back itself.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_field->text(), QStringLiteral("248"));
}

void tst_frmBrad::freshOpeningStartsAgain()
{
    click(QStringLiteral("opABO(2)"));
    click(QStringLiteral("opABO_2(0)"));
    click(QStringLiteral("opRH(1)"));
    QTest::mouseClick(m_window->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(m_field->text(), QStringLiteral("328"));

    // This dialog is not shown, so its starting state has to come from the constructor. The old
    // one is destroyed only after the new one is built, and both were given the same field.
    m_window = std::make_unique<frmBrad>(m_services, m_field, m_settings.get());
    QCOMPARE(code(), QStringLiteral("202"));
    QVERIFY(option(QStringLiteral("opABO(1)"))->isChecked());
    QVERIFY(option(QStringLiteral("opRH(0)"))->isChecked());
    QVERIFY(!option(QStringLiteral("opABO_2(0)"))->isChecked());
    QVERIFY(!frame("Frame3(1)")->isEnabled());
    // The code at 202 and the field at 328 show that opening neither takes the choice from the
    // field nor writes to it.
    QCOMPARE(m_field->text(), QStringLiteral("328"));
}

QTEST_MAIN(tst_frmBrad)
#include "tst_frmbrad.moc"
