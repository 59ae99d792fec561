/*
 * Exercises the settings window from outside: it opens a real frmSetting on fake services, drives
 * it with keys, mouse, clipboard, drops and input-method events, and checks fields, working
 * values, message boxes and the bytes of Loto.dat. Before every test row, init refills the shared
 * ModMain and toolkit recorder and makes an empty temporary folder, and only then builds the
 * window. Edits live in the fields until Complete or Save copies them to Prof_Data; only Save
 * touches the file. Tests needing other start-up data change ModMain first and then open a second
 * window.
 */
#include "EnvironmentScope.h"
#include "InstalledCopyCase.h"
#include "FakeServices.h"
#include "ModalDriver.h"
#include "TestFiles.h"
#include "profile/KeyRule.h"
#include "profile/ModMain.h"
#include "profile/ProfileFormat.h"
#include "profile/ProfileStore.h"
#include "toolkit/AppServices.h"
#include "toolkit/Twips.h"
#include "ui/design/BgrColor.h"
#include "ui/design/ControlDesign.h"
#include "ui/design/FontFaces.h"
#include "ui/design/Fonts.h"
#include "ui/windows/frmBrad.h"
#include "ui/widgets/DigitLineEdit.h"
#include "ui/windows/frmSetting.h"
#include "ui/windows/frmgokan.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QFontInfo>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// Fills the places in order from index 0; places without a text keep an empty QString. The list
// must hold no more texts than ProfileTexts has places, since the index is not checked, and the
// texts must be Latin-1, so Japanese values have to be built another way.
ProfileTexts values(std::initializer_list<const char*> texts)
{
    ProfileTexts values;
    std::size_t k = 0;
    for (const char* t : texts)
        values[k++] = QString::fromLatin1(t);
    return values;
}

// Types `text` one key at a time; characters without a key of their own come as
// key events that carry only their text, as an input method without preedit sends them.
void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // keyClick with a char finds the key code from the character itself, which works for ASCII
        // alone. Anything from 0x80 up takes the other path, a press and a release with key 0 that
        // carry just the text.
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Puts text on the clipboard and waits, up to a deadline, until it reads back. Another
// program may hold the clipboard open for a moment (on Windows a clipboard manager, or
// under Wine another program of the test pass taking over what the X clipboard shows),
// and the write then fails; the test sets it again instead of pasting stale text.
[[nodiscard]] bool putOnClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // qWaitFor runs this check again and again, handling events in between, for at most 10
    // seconds. Each turn first looks whether the text is already there, so a write that took
    // effect late is not repeated, and then writes and reads back at once. False means that the
    // text never arrived, and the caller must stop there.
    return QTest::qWaitFor([&] {
        if (clipboard->text() == text)
            return true;
        clipboard->setText(text);
        return clipboard->text() == text;
    }, 10000);
}

}  // namespace

// QtTest runs each private slot as a test; one named like another plus "_data" supplies its rows
// instead. init and cleanup run around every row, so no row sees the window, folder or recordings
// of the one before. The names m_modMain, m_toolkit and m_services used throughout come from the
// FakeServices base.
class tst_frmSetting : public QObject, protected FakeServices {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowDesign();
    void rowsPlacedByLoad_data();
    void rowsPlacedByLoad();
    void labelsFitTheirPlaces();
    void menu();
    void showsWorkingValues();
    void opensWithFirstFieldSelected();
    void tabOrder();
    void typing_data();
    void typing();
    void enterMovesOn_data();
    void enterMovesOn();
    void mouseFocusSelectsAll();
    void pasteShortcutFilters();
    void contextMenuPasteFilters();
    void dropFilters();
    void inputMethodFilters();
    void escapeDoesNotClose();
    void inputPastTheLimitIsRefusedWhole_data();
    void inputPastTheLimitIsRefusedWhole();
    void loadedValuesAreNeverCut_data();
    void loadedValuesAreNeverCut();
    void overLimitTextOnlyShrinks_data();
    void overLimitTextOnlyShrinks();
    void largestFileTheWindowCanWriteReadsBack();

    void completeAppliesAndLeavesFile_data();
    void completeAppliesAndLeavesFile();
    void saveWritesFileByteForByte();
    void whatIsChosenDuringASaveWaitsForIt_data();
    void whatIsChosenDuringASaveWaitsForIt();
    void saveFailureIsReported_data();
    void saveFailureIsReported();
    void fileKeptWhenSaveCannotWriteItWhole_data();
    void fileKeptWhenSaveCannotWriteItWhole();
    void installedCopySaveFailureNamesTheFolder_data();
    void installedCopySaveFailureNamesTheFolder();
    void closeDropsEdits_data();
    void closeDropsEdits();

    void bloodTypeCopyReturnsToField3();
    void bloodTypeTitleBarCloseStillFocusesField3();
    void eraTableReturnKeepsFocus();

private:
    std::unique_ptr<frmSetting> open();
    // Looks the field up by object name on every call, "txtIn(3)" for 3, so it follows m_window
    // when a test opens another window. An index without a field gives null, and pointers taken
    // from the earlier window must not be kept.
    QLineEdit* field(int i) const { return m_window->findChild<QLineEdit*>(indexedName(u"txtIn", i)); }
    void showActive();

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir so that it is destroyed before it, the same order that cleanup keeps by
    // hand.
    std::unique_ptr<frmSetting> m_window;
};

// As the program's start does once the application object exists.
void tst_frmSetting::initTestCase() { installFontSubstitutions(); }

// The order matters: ModMain gets its folder, colour and values, and the recorder is emptied,
// before open() builds the window from them. A value set later would not reach the fields, and an
// older recording would upset tests that count boxes, beeps or centred windows. The eight values
// are the ones the example captions show, so many tests name them literally, such as "0216" for
// field 5.
void tst_frmSetting::init()
{
    m_modMain = ModMain{};
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_modMain.App_Path = m_dir->path();
    m_modMain.Back_Color = 0x80C0FF;
    m_modMain.Prof_Data = values({"1999", "0930", "19910812", "242", "19981231", "0216", "19990912", "07"});
    m_toolkit = RecordingToolkit{};
    m_window = open();
}

// The window goes first, so none of it is alive when QTemporaryDir deletes the folder with any
// Loto.dat in it. Both pointers are then empty until the next init.
void tst_frmSetting::cleanup()
{
    m_window.reset();
    m_dir.reset();
}

// Builds a window from whatever ModMain holds at this moment and does not show it. In "m_window =
// open()" the new window is complete before the old one is destroyed, so both exist for a moment;
// a test that must not have that resets m_window first.
std::unique_ptr<frmSetting> tst_frmSetting::open()
{
    return std::make_unique<frmSetting>(m_services);
}

// Keyboard focus, and so focusWidget() and text selected on focus, can be relied on only in an
// active window, which is why tests that type or check focus begin here. QVERIFY leaves the
// function with a plain return, so this helper has to stay void, and a failure ends the helper but
// not the test that called it.
void tst_frmSetting::showActive()
{
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void tst_frmSetting::windowDesign()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("frmSetting"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral(u"設定"));
    const QWidget* client = m_window->findChild<QWidget*>(QStringLiteral("client"));
    QVERIFY(client);
    QCOMPARE(client->size(), twipsSize(6420, 5400));
    // This is the colour that init put into ModMain, so the check proves that the window takes it
    // from there and not from a constant of its own.
    QCOMPARE(client->palette().color(QPalette::Window), colorFromBgr(0x80C0FF));
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // Shown before the geometry checks because the menu bar gets its final height only in a
    // laid-out window. The client area must start exactly below it, and equal minimum and maximum
    // sizes mean the user cannot resize the window.
    m_window->show();
    QCOMPARE(client->y(), m_window->findChild<QMenuBar*>()->height());
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    // Exactly one entry is expected: the recorder was emptied before this window was built, so
    // centring twice or centring another widget fails here.
    QCOMPARE(m_toolkit.centred, QList<QWidget*>{m_window.get()});
    QCOMPARE(m_window->windowIcon().availableSizes().size(), 3);

    struct Button {
        const char* name;
        const char16_t* caption;
        QRect place;
    };
    // Places are given in twips and go through the same conversion as the expected sizes
    // elsewhere, so rounding is alike on both sides. QVERIFY2 names the missing button before its
    // pointer is used.
    for (const Button& b : {Button{"Command1", u"参照", twipsRect(5460, 2025, 675, 360)},
                            Button{"comsetting", u"設定完了", twipsRect(930, 4700, 1230, 450)},
                            Button{"comSanshou", u"西暦参照", twipsRect(2560, 4700, 1230, 450)},
                            Button{"comClose", u"閉じる", twipsRect(4160, 4700, 1230, 450)}}) {
        auto* button = m_window->findChild<QPushButton*>(QString::fromLatin1(b.name));
        QVERIFY2(button, b.name);
        QCOMPARE(button->text(), QString::fromUtf16(b.caption));
        QCOMPARE(button->geometry(), b.place);
    }
    auto* lbpro = m_window->findChild<QLabel*>(QStringLiteral("lbpro"));
    QVERIFY(lbpro);
    QCOMPARE(lbpro->text(), QStringLiteral(u"あなたのプロフィールと思い入れを記入してください"));
    QCOMPARE(lbpro->pos(), QPoint(twipsToPx(240), twipsToPx(180)));
    QVERIFY(lbpro->font().bold());
    QVERIFY(m_window->findChild<QWidget*>(QStringLiteral("Line1(0)")));
    QVERIFY(m_window->findChild<QWidget*>(QStringLiteral("Line1(1)")));
}

// One row for each field, with what differs between them: caption, example and text colour. The
// positions are left out, as rowsPlacedByLoad works them out from the row number.
void tst_frmSetting::rowsPlacedByLoad_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("example");
    QTest::addColumn<uint>("color");

    QTest::newRow("0 birth year") << 0 << QStringLiteral(u"あなたが生まれた西暦") << QStringLiteral(u"(ex.　４桁　1999)") << 0xFF0000u;
    QTest::newRow("1 birthday") << 1 << QStringLiteral(u"あなたが生まれた月日") << QStringLiteral(u"(ex.　４桁　0930)") << 0xFF00FFu;
    QTest::newRow("2 anniversary") << 2 << QStringLiteral(u"あなたの記念日") << QStringLiteral(u"(ex.　８桁　19910812)") << 0x0080FFu;
    QTest::newRow("3 blood type") << 3 << QStringLiteral(u"あなたの血液型") << QStringLiteral(u"(ex.　３桁　242)") << 0xFF8080u;
    QTest::newRow("4 dear person") << 4 << QStringLiteral(u"大切な人の記念日") << QStringLiteral(u"(ex.　８桁　19981231)") << 0x8080FFu;
    QTest::newRow("5 special day") << 5 << QStringLiteral(u"特別な日") << QStringLiteral(u"(ex.　４桁　0216)") << 0xFF80FFu;
    QTest::newRow("6 draw date") << 6 << QStringLiteral(u"抽選日") << QStringLiteral(u"(ex.　８桁　19990912)") << 0x00C000u;
    QTest::newRow("7 favourite") << 7 << QStringLiteral(u"好きな数字") << QStringLiteral(u"(ex.　２桁　07)") << 0x00C0C0u;
}

void tst_frmSetting::rowsPlacedByLoad()
{
    QFETCH(int, row);
    QFETCH(QString, caption);
    QFETCH(QString, example);
    QFETCH(uint, color);

    auto* lbkou = m_window->findChild<QLabel*>(indexedName(u"lbkou", row));
    auto* txtIn = field(row);
    auto* label1 = m_window->findChild<QLabel*>(indexedName(u"Label1", row));
    QVERIFY(lbkou && txtIn && label1);
    // Rows lie 500 twips apart. For row 3 the caption starts at 630 + 1500 = 2130 and its field at
    // 495 + 1500 = 1995; the field is taller and starts higher, so that both stand on about the
    // same middle line.
    QCOMPARE(lbkou->geometry(), twipsRect(450, 630 + 500 * row, 1900, 225));
    QCOMPARE(txtIn->geometry(), twipsRect(2560, 495 + 500 * row, 1230, 420));
    QCOMPARE(label1->pos(), QPoint(twipsToPx(4020), twipsToPx(630 + 500 * row)));
    // The example label is as large as its text needs, so its size is compared with its own hint
    // and not with a fixed place, which would depend on the font.
    QCOMPARE(label1->size(), label1->sizeHint());
    QCOMPARE(lbkou->text(), caption);
    QCOMPARE(label1->text(), example);
    QCOMPARE(txtIn->accessibleName(), caption);
    QCOMPARE(txtIn->palette().color(QPalette::Text), colorFromBgr(color));
    // The alignment value also carries a vertical part; the mask keeps that out of the comparison.
    QCOMPARE(txtIn->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(lbkou->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QVERIFY(txtIn->font().bold());
    QCOMPARE(txtIn->font().pointSizeF(), 12.0);
    QCOMPARE(lbkou->font().pointSizeF(), 9.0);
    // The fields take at least as much as a plain field does.
    QCOMPARE(txtIn->maxLength(), int(ProfileFormat::kMaxValueLength));
    // 32767 is the limit a QLineEdit has when none is set, so the program's own limit must not be
    // smaller than that.
    QVERIFY(txtIn->maxLength() >= 32767);
}

// In the program's faces every caption shows whole, inside the window, and reaches
// into no other control: not the example of row 3 into the 参照 button either.
void tst_frmSetting::labelsFitTheirPlaces()
{
    showActive();
    auto* client = m_window->findChild<QWidget*>(QStringLiteral("client"));
    QVERIFY(client != nullptr);
    const QList<QLabel*> labels = client->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    // One heading plus a caption and an example for each row: with eight rows, 17 labels. The
    // count makes sure that the loop below really visits all of them and that a new label does not
    // slip by unchecked.
    QCOMPARE(labels.size(), 1 + 2 * frmSetting::kRowCount);
    const QList<QWidget*> controls = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QLabel* label : labels) {
        const QRect place = label->geometry();
        QVERIFY2(client->rect().contains(place), qPrintable(label->objectName()));
        // The places are made for MS PGothic: the captions must be drawn in it or in one
        // of the program's stand-ins for it, never in a face that happens to be there.
        const QString face = QFontInfo(label->font()).family();
        QVERIFY2(face == QString::fromUtf16(kGothicFace) || gothicStandIns().contains(face, Qt::CaseInsensitive),
                 qPrintable(label->objectName() + QStringLiteral(" is drawn in ") + face));
        QVERIFY2(label->sizeHint().width() <= place.width() && label->sizeHint().height() <= place.height(),
                 qPrintable(label->objectName()));
        // The narrowest case is row 3: its example starts at 4020 twips across and 2130 down, and
        // Command1 at 5460 across covers the heights 2025 to 2385. The label may therefore be at
        // most 5460 - 4020 = 1440 twips wide. Hidden controls are passed over, as they cover
        // nothing.
        for (const QWidget* other : controls) {
            if (other == label || !other->isVisible())
                continue;
            QVERIFY2(!place.intersects(other->geometry()),
                     qPrintable(label->objectName() + QStringLiteral(" overlaps ") + other->objectName()));
        }
    }
    // Each example keeps its left edge; they shrink only where they must.
    for (int i = 0; i < frmSetting::kRowCount; ++i)
        QCOMPARE(m_window->findChild<QLabel*>(indexedName(u"Label1", i))->x(), twipsToPx(4020));
}

void tst_frmSetting::menu()
{
    auto* file = m_window->findChild<QMenu*>(QStringLiteral("mnu2_file"));
    QVERIFY(file);
    QCOMPARE(file->title(), QStringLiteral(u"ファイル(&F)"));
    // Compared by position, so the order is fixed as well as the names: save, complete, separator,
    // close. Other tests trigger these actions by the same object names.
    const QList<QAction*> items = file->actions();
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0]->objectName(), QStringLiteral("mnu2_save"));
    QCOMPARE(items[0]->text(), QStringLiteral(u"設定保存(&S)"));
    QCOMPARE(items[1]->objectName(), QStringLiteral("mnu2_Set"));
    QCOMPARE(items[1]->text(), QStringLiteral(u"設定完了(&G)"));
    QCOMPARE(items[2]->objectName(), QStringLiteral("mnu2_ba"));
    QVERIFY(items[2]->isSeparator());
    QCOMPARE(items[3]->objectName(), QStringLiteral("mnu2_close"));
    QCOMPARE(items[3]->text(), QStringLiteral(u"閉じる(&X)"));
}

void tst_frmSetting::showsWorkingValues()
{
    for (int i = 0; i < 8; ++i)
        QCOMPARE(field(i)->text(), m_modMain.Prof_Data[static_cast<std::size_t>(i)]);
    QCOMPARE(m_window->fieldTexts(), m_modMain.Prof_Data);
}

// No field is focused by the test: the window itself must put the focus in field 0 on opening,
// with the selection starting at the first character, so that typing replaces the old value.
void tst_frmSetting::opensWithFirstFieldSelected()
{
    showActive();
    QCOMPARE(QApplication::focusWidget(), field(0));
    QCOMPARE(field(0)->selectedText(), QStringLiteral("1999"));
    QCOMPARE(field(0)->selectionStart(), 0);
}

void tst_frmSetting::tabOrder()
{
    showActive();
    QStringList order;
    // The name is noted before Tab is pressed, so 13 names need only 12 presses. The last press
    // leaves Command1 and must come round to txtIn(0), which shows that the chain is closed and
    // holds no other control.
    for (int i = 0; i < 13; ++i) {
        order.append(QApplication::focusWidget()->objectName());
        if (i < 12)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const QStringList expected{QStringLiteral("txtIn(0)"), QStringLiteral("txtIn(1)"), QStringLiteral("txtIn(2)"),
                               QStringLiteral("txtIn(3)"), QStringLiteral("txtIn(4)"), QStringLiteral("txtIn(5)"),
                               QStringLiteral("txtIn(6)"), QStringLiteral("txtIn(7)"), QStringLiteral("comsetting"),
                               QStringLiteral("comSanshou"), QStringLiteral("comClose"), QStringLiteral("Command1"),
                               QStringLiteral("txtIn(0)")};
    QCOMPARE(order, expected);
    // Tab into a field selects its whole text, too.
    QCOMPARE(field(0)->selectedText(), QStringLiteral("1999"));
}

// Each text is typed into field 5, which starts as "0216" with all of it selected. In "19-09/30"
// the minus and the slash vanish and the digits close up to "190930". With "ab-" nothing is
// admitted, and then the selected old text must survive, not be deleted by the first refused key.
void tst_frmSetting::typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("digits replace the selection") << QStringLiteral("2024") << QStringLiteral("2024");
    QTest::newRow("full stop passes") << QStringLiteral("3.5") << QStringLiteral("3.5");
    QTest::newRow("minus and slash dropped") << QStringLiteral("19-09/30") << QStringLiteral("190930");
    QTest::newRow("letters dropped") << QStringLiteral("1a2Bz3") << QStringLiteral("123");
    QTest::newRow("blank dropped") << QStringLiteral("1 2") << QStringLiteral("12");
    QTest::newRow("full-width digits dropped") << QStringLiteral(u"１9９9") << QStringLiteral("99");
    QTest::newRow("double quote dropped") << QStringLiteral("\"7\"") << QStringLiteral("7");
    QTest::newRow("only discarded characters keep the text") << QStringLiteral("ab-") << QStringLiteral("0216");
}

void tst_frmSetting::typing()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    showActive();
    // Taking the focus selects the whole text, and the rows count on it: without the selection the
    // typed digits would join "0216" and not replace it.
    field(5)->setFocus();
    typeText(field(5), typed);
    QCOMPARE(field(5)->text(), shown);
    QCOMPARE(QApplication::focusWidget(), field(5));
}

void tst_frmSetting::enterMovesOn_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("key");
    // Return goes to the next field and wraps at the end: (7 + 1) % 8 = 0. The keypad key has a
    // key code of its own, so it gets a row of its own.
    for (int i = 0; i < 8; ++i)
        QTest::addRow("Return in %d", i) << i << (i + 1) % 8 << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in 7") << 7 << 0 << int(Qt::Key_Enter);
}

void tst_frmSetting::enterMovesOn()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, key);
    showActive();
    field(from)->setFocus();
    const QString before = field(from)->text();
    QTest::keyClick(field(from), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), field(to));
    QCOMPARE(field(to)->selectedText(), field(to)->text());
    QCOMPARE(field(from)->text(), before);
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_modMain.Prof_Data, m_window->fieldTexts());  // Enter applies nothing
}

// The first click has to do two things, move the focus from field 0 and select everything,
// although a plain line edit would only place the cursor. That must happen only when the focus
// arrives, or the user could never click into the middle of a text.
void tst_frmSetting::mouseFocusSelectsAll()
{
    showActive();
    QTest::mouseClick(field(2), Qt::LeftButton, Qt::NoModifier, QPoint(5, field(2)->height() / 2));
    QCOMPARE(QApplication::focusWidget(), field(2));
    QCOMPARE(field(2)->selectedText(), QStringLiteral("19910812"));
    // A second click inside the focused field places the cursor as usual.
    QTest::mouseClick(field(2), Qt::LeftButton, Qt::NoModifier, QPoint(field(2)->width() - 3, field(2)->height() / 2));
    QVERIFY(!field(2)->hasSelectedText());
}

void tst_frmSetting::pasteShortcutFilters()
{
    showActive();
    field(4)->setFocus();
    // Only ASCII digits and the full stop get through: the two hyphens, the full-width 1 and the x
    // fall out of the pasted text, leaving 2001, 01 and 0, that is "2001010". The old value goes
    // because it is selected when the field takes the focus.
    QVERIFY(putOnClipboard(QStringLiteral(u"2001-01-0１x")));
    QTest::keyClick(field(4), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field(4)->text(), QStringLiteral("2001010"));
    // Copy keeps working: what the field holds reaches the clipboard.
    field(4)->selectAll();
    QTest::keyClick(field(4), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2001010"));
}

void tst_frmSetting::contextMenuPasteFilters()
{
    showActive();
    field(1)->setFocus();
    field(1)->selectAll();
    QVERIFY(putOnClipboard(QStringLiteral("12/25 ")));
    // The event is sent straight to the field, so no real right click is needed. The menu that
    // opens becomes the active popup, and the paste action is found by its object name, which does
    // not change with the language of the menu texts.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field(1)->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field(1), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
    QVERIFY(paste);
    paste->trigger();
    menu->close();
    QCOMPARE(field(1)->text(), QStringLiteral("1225"));
}

void tst_frmSetting::dropFilters()
{
    showActive();
    // Emptied first, because a drop inserts at a point; in an empty field the result is just the
    // filtered text, "1999912" from the date with its three Japanese characters taken out.
    field(6)->clear();
    QMimeData data;
    data.setText(QStringLiteral(u"1999年9月12日"));
    const QPointF at(5, field(6)->height() / 2);
    // A drop is preceded by a drag entering the widget, so the enter event is sent first with the
    // same data and position.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field(6), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field(6), &drop);
    QCOMPARE(field(6)->text(), QStringLiteral("1999912"));

    QMimeData nothingAdmitted;
    nothingAdmitted.setText(QStringLiteral("abc"));
    QDropEvent refused(at, Qt::CopyAction, &nothingAdmitted, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field(6), &refused);
    // When the filter leaves nothing, the event must stay unaccepted and the field must keep its
    // text, so the source of the drag does not take the drop for a success.
    QVERIFY(!refused.isAccepted());
    QCOMPARE(field(6)->text(), QStringLiteral("1999912"));
}

void tst_frmSetting::inputMethodFilters()
{
    showActive();
    field(7)->setFocus();
    field(7)->selectAll();
    QInputMethodEvent commit;
    // A commit string arrives in one piece and not key by key, so the filter has to work on the
    // whole of it: the full-width 1 and the kana go, "23." stays. The cursor then stands behind
    // the full stop, which is why the next commit of "4" gives "23.4".
    commit.setCommitString(QStringLiteral(u"１2な3."));
    QApplication::sendEvent(field(7), &commit);
    QCOMPARE(field(7)->text(), QStringLiteral("23."));

    QInputMethodEvent digitsOnly;
    digitsOnly.setCommitString(QStringLiteral("4"));
    QApplication::sendEvent(field(7), &digitsOnly);
    QCOMPARE(field(7)->text(), QStringLiteral("23.4"));
}

// A QDialog rejects itself on Escape unless it is told otherwise. The key is tried from a field
// and from a button, because a field could swallow it while a button would pass it on to the
// window.
void tst_frmSetting::escapeDoesNotClose()
{
    showActive();
    QTest::keyClick(field(0), Qt::Key_Escape);
    auto* button = m_window->findChild<QPushButton*>(QStringLiteral("comClose"));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
}

namespace {

// The ways text other than single typed characters reaches a field.
enum class Way { PasteShortcut, ContextMenu, Drop, InputMethod, Typing };

// Sends the text by one way of input, as close to the user's action as events allow. The caller
// first sets the focus and the cursor or selection; paste, context menu, input method and typing
// act there, while a drop goes to its own point. The checks inside need a void function and end
// only this helper when they fail.
void bringIn(QLineEdit* field, Way way, const QString& text)
{
    switch (way) {
    case Way::PasteShortcut:
        QVERIFY(putOnClipboard(text));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::ContextMenu: {
        QVERIFY(putOnClipboard(text));
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        menu->findChild<QAction*>(QStringLiteral("edit-paste"))->trigger();
        menu->close();
        break;
    }
    case Way::Drop: {
        QMimeData data;
        data.setText(text);
        // Three pixels from the right edge. The text is aligned to the right, so this point lies
        // at its end and a drop adds behind the last character.
        const QPointF at(field->width() - 3, field->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        break;
    }
    case Way::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
        break;
    }
    case Way::Typing:
        // Goes in as one key event for each character, so a limit is tested for each character
        // alone and not for the text as a whole. The text has to be ASCII.
        QTest::keyClicks(field, text);
        break;
    }
}

}  // namespace

// Lets the enum be stored in a QVariant, which is how test data columns keep their values. It has
// to stand outside any namespace, after the enum is complete.
Q_DECLARE_METATYPE(Way)

void tst_frmSetting::inputPastTheLimitIsRefusedWhole_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("room");       // characters that still fit
    QTest::addColumn<QString>("brought"); // what the user brings in
    QTest::addColumn<bool>("taken");

    // In each "one too many" row the filtered text is exactly one character longer than the room;
    // in each row that fits it fills the room exactly. "1-2" has three characters but needs only
    // two places, which shows that filtering comes before counting.
    QTest::newRow("paste one too many") << Way::PasteShortcut << 2 << QStringLiteral("123") << false;
    QTest::newRow("paste that just fits, refused characters aside") << Way::PasteShortcut << 2 << QStringLiteral("1-2") << true;
    QTest::newRow("context menu paste one too many") << Way::ContextMenu << 4 << QStringLiteral("12345") << false;
    QTest::newRow("context menu paste that fits") << Way::ContextMenu << 5 << QStringLiteral("12345") << true;
    QTest::newRow("drop one too many") << Way::Drop << 0 << QStringLiteral("7") << false;
    QTest::newRow("drop that fits") << Way::Drop << 8 << QStringLiteral("19991231") << true;
    QTest::newRow("input method one too many") << Way::InputMethod << 1 << QStringLiteral("12") << false;
    QTest::newRow("input method that fits") << Way::InputMethod << 2 << QStringLiteral(u"1２2") << true;
    QTest::newRow("typing at the limit") << Way::Typing << 0 << QStringLiteral("5") << false;
}

void tst_frmSetting::inputPastTheLimitIsRefusedWhole()
{
    QFETCH(Way, way);
    QFETCH(int, room);
    QFETCH(QString, brought);
    QFETCH(bool, taken);
    showActive();
    // Zeros are used for filling because no text in a row that fits contains one. Counting zeros
    // afterwards then shows that all the old text is still there, and the full length shows that
    // the new text came in whole.
    const QString before(int(ProfileFormat::kMaxValueLength) - room, u'0');
    field(5)->setFocus();
    field(5)->setText(before);
    field(5)->end(false);
    // Reset after the preparation, so that only the input under test is counted.
    m_toolkit.beeps = 0;

    bringIn(field(5), way, brought);
    if (taken) {
        QCOMPARE(field(5)->text().size(), ProfileFormat::kMaxValueLength);
        QCOMPARE(field(5)->text().count(u'0'), before.size());
        // A character that the rule drops from what is typed is refused aloud; what
        // fits goes in without a sound.
        const bool typed = way == Way::InputMethod || way == Way::Typing;
        // The committed "1２2" filters to "12", differs from what was brought and gives one beep.
        // The pasted "1-2" loses its hyphen too, but silently, since only typed and input-method
        // text is refused aloud.
        QCOMPARE(m_toolkit.beeps, typed && KeyRule::filter(brought) != brought ? 1 : 0);
    } else {
        // Nothing of it goes in, and the user hears why.
        QCOMPARE(field(5)->text(), before);
        QCOMPARE(m_toolkit.beeps, 1);
    }
    QVERIFY(m_toolkit.boxes.isEmpty());

    // What is selected makes room: the same text in place of a selection fits.
    if (!taken && way != Way::Drop) {
        // Selecting as many characters as are brought in makes the length come out even, so the
        // text refused a moment ago must now be accepted. The beep count stays at 1 from the
        // earlier refusal. Drops are left out, as bringIn aims them at a point and not at the
        // selection.
        field(5)->setSelection(0, int(brought.size()));
        bringIn(field(5), way, brought);
        QCOMPARE(m_toolkit.beeps, 1);
        QCOMPARE(field(5)->text().size(), before.size());
        QVERIFY(field(5)->text().startsWith(brought));
    }
}

// Each row gives all eight values. Lengths are in UTF-16 units, as QString counts them, so the
// emoji counts as two. The third row holds text that no way of input would let in, to show that
// neither the filter nor the limit is applied to loaded values.
void tst_frmSetting::loadedValuesAreNeverCut_data()
{
    QTest::addColumn<QStringList>("values");
    const qsizetype limit = ProfileFormat::kMaxValueLength;
    QTest::newRow("values at the limit") << QStringList(8, QString(limit, u'8'));
    QTest::newRow("a value far past the limit among short ones")
        << QStringList{QStringLiteral("1999"), QString(100000, u'5'), QString(), QStringLiteral("242"), QString(limit + 1, u'6'),
                       QStringLiteral("0216"), QString(), QStringLiteral("07")};
    QTest::newRow("characters typing refuses, past the limit")
        << QStringList{QString(limit + 10, u'あ'), QStringLiteral(u"１９９９"), QStringLiteral("a-b"), QString(), QString(),
                       QString(), QString(), QStringLiteral(u"😀")};
}

void tst_frmSetting::loadedValuesAreNeverCut()
{
    // What start-up read is shown whole, and a save writes it back byte for byte.
    QFETCH(QStringList, values);
    ProfileTexts texts;
    for (std::size_t k = 0; k < texts.size(); ++k)
        texts[k] = values[qsizetype(k)];
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("Loto.dat"));
    // Written with the program's own writer, so the bytes kept in "written" are in the form that a
    // save produces, and comparing them after the save is fair.
    QVERIFY(writeProfileFile(path, texts).ok);
    const QByteArray written = readAll(path);
    LoadProfile(m_modMain);
    QCOMPARE(m_modMain.Prof_Data, texts);

    // The window from init still shows the values of init, as fields are filled on opening. A new
    // one is needed after LoadProfile.
    m_window = open();
    showActive();
    for (int i = 0; i < 8; ++i)
        QCOMPARE(field(i)->text().size(), values[i].size());
    QCOMPARE(m_window->fieldTexts(), texts);
    m_window->findChild<QAction*>(QStringLiteral("mnu2_save"))->trigger();
    QVERIFY(m_toolkit.boxes.isEmpty());
    QCOMPARE(readAll(path), written);

    // A field that holds more than the limit takes nothing more, but still gives up text.
    field(1)->setFocus();
    field(1)->end(false);
    m_toolkit.beeps = 0;
    const QString held = field(1)->text();
    // Brings one character more than fits, and at least one. With a field of 4 characters that is
    // the limit minus 3, one past the limit in total; with a field already over the limit the
    // difference is zero or negative, and a single digit is enough.
    QVERIFY(putOnClipboard(QString(qMax(qsizetype(1), ProfileFormat::kMaxValueLength - held.size() + 1), u'1')));
    QTest::keyClick(field(1), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field(1)->text(), held);
    QCOMPARE(m_toolkit.beeps, 1);
}

void tst_frmSetting::overLimitTextOnlyShrinks_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("paste") << Way::PasteShortcut;
    QTest::newRow("context menu paste") << Way::ContextMenu;
    QTest::newRow("drop") << Way::Drop;
    QTest::newRow("input method") << Way::InputMethod;
    QTest::newRow("typing") << Way::Typing;
}

// A text loaded longer than the limit, shortened by a few characters, does not
// grow back towards its loaded length by any way of input; in place of a
// selection, as many characters as it holds still go in (typed ones key by key,
// so one in place of one).
void tst_frmSetting::overLimitTextOnlyShrinks()
{
    QFETCH(Way, way);
    showActive();
    auto* txt = qobject_cast<DigitLineEdit*>(field(5));
    QVERIFY(txt);
    const qsizetype limit = ProfileFormat::kMaxValueLength;
    txt->setFocus();
    // setTextUncut is the way past the length limit; plain setText would cut the text to
    // maxLength, and the field could not be brought into the state under test.
    txt->setTextUncut(QString(limit + 10, u'0'));
    txt->end(false);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(txt, Qt::Key_Backspace);
    const QString shortened = txt->text();
    // Ten over the limit minus four deletions leaves six over. A check against the loaded length
    // would now see room for four characters; the right one sees none, and that is what the next
    // input finds out.
    QCOMPARE(shortened.size(), limit + 6);
    m_toolkit.beeps = 0;

    bringIn(txt, way, QStringLiteral("1"));
    QCOMPARE(txt->text(), shortened);
    QCOMPARE(m_toolkit.beeps, 1);

    if (way != Way::Drop) {
        // One character selected and one brought in leaves the length as it is, still six over the
        // limit. That must be allowed silently, so the beep count stays at 1.
        txt->setSelection(0, 1);
        bringIn(txt, way, QStringLiteral("7"));
        QCOMPARE(txt->text().size(), shortened.size());
        QVERIFY(txt->text().startsWith(u'7'));
        QCOMPARE(m_toolkit.beeps, 1);
    }
}

void tst_frmSetting::largestFileTheWindowCanWriteReadsBack()
{
    // The longest values the fields take, pasted in, mixed with short and empty ones:
    // saved, they all come back at the next start, to the last digit.
    showActive();
    const QString full(ProfileFormat::kMaxValueLength, u'9');
    QVERIFY(putOnClipboard(full));
    // Half of the fields are filled to the limit and the rest stay short or empty, so long and
    // short values stand next to each other in the written line.
    for (int i : {0, 2, 3, 7}) {
        field(i)->setFocus();
        field(i)->selectAll();
        QTest::keyClick(field(i), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field(i)->text(), full);
    }
    field(1)->clear();
    field(5)->setFocus();
    field(5)->selectAll();
    QTest::keyClicks(field(5), QStringLiteral("0.5"));
    QCOMPARE(m_toolkit.beeps, 0);
    const ProfileTexts saved = m_window->fieldTexts();
    m_window->findChild<QAction*>(QStringLiteral("mnu2_save"))->trigger();
    QVERIFY(m_toolkit.boxes.isEmpty());
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("Loto.dat"));
    // Four full values, then 8 for field 4, 3 for "0.5" in field 5 and 8 for field 6; field 1 is
    // empty. The 25 are the frame: 16 quotes, 7 commas, and the carriage return and line feed.
    QCOMPARE(readAll(path).size(), 4 * ProfileFormat::kMaxValueLength + 8 + 3 + 8 + 25);
    QVERIFY(readAll(path).size() > 64 * 1024);

    // Window and ModMain are both emptied, as at a fresh start, so that what LoadProfile fills in
    // can have come only from the file.
    m_window.reset();
    m_modMain = ModMain{};
    m_modMain.App_Path = m_dir->path();
    LoadProfile(m_modMain);
    QCOMPARE(m_modMain.Prof_Data, saved);
    m_window = open();
    QCOMPARE(m_window->fieldTexts(), saved);
}

void tst_frmSetting::completeAppliesAndLeavesFile_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("button") << QStringLiteral("comsetting");
    QTest::newRow("menu") << QStringLiteral("mnu2_Set");
}

void tst_frmSetting::completeAppliesAndLeavesFile()
{
    QFETCH(QString, trigger);
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("Loto.dat"));
    // Different from both the loaded values and the edited ones, so any write at all would show in
    // the comparison afterwards.
    const QByteArray old("\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\"\r\n");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    showActive();
    field(0)->setText(QStringLiteral("1985"));
    field(7)->clear();
    // The row gives just an object name. If it belongs to a push button it is clicked, otherwise
    // it is taken as a menu action; both have to lead to the same result.
    if (auto* button = m_window->findChild<QPushButton*>(trigger))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        m_window->findChild<QAction*>(trigger)->trigger();

    // The edited and the cleared field are applied together with the six untouched ones, and the
    // window stays open showing the same values. A cleared field counts as an empty value, not as
    // one to leave alone.
    ProfileTexts expected = values({"1985", "0930", "19910812", "242", "19981231", "0216", "19990912", ""});
    QCOMPARE(m_modMain.Prof_Data, expected);
    QCOMPARE(readAll(path), old);
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->fieldTexts(), expected);
    QVERIFY(m_toolkit.boxes.isEmpty());
}

void tst_frmSetting::saveWritesFileByteForByte()
{
    showActive();
    const ProfileTexts typed = values({"1999", "0930", "12345678", "242", "19981231", "0216", "19990406", "23"});
    for (int i = 0; i < 8; ++i)
        field(i)->setText(typed[static_cast<std::size_t>(i)]);
    m_window->findChild<QAction*>(QStringLiteral("mnu2_save"))->trigger();

    const QByteArray expected("\"1999\",\"0930\",\"12345678\",\"242\",\"19981231\",\"0216\",\"19990406\",\"23\"\r\n");
    // The values have 4 + 4 + 8 + 3 + 8 + 4 + 8 + 2 = 41 characters, and quotes, commas and line
    // end add 25. This checks the expected text itself before it is used as the measure.
    QCOMPARE(expected.size(), 66);
    QCOMPARE(readAll(QDir(m_dir->path()).filePath(QStringLiteral("Loto.dat"))), expected);
    QCOMPARE(m_modMain.Prof_Data, typed);
    QCOMPARE(m_toolkit.processEventsCalls, 0);  // the event loop gets no turn inside a save
    QVERIFY(m_toolkit.boxes.isEmpty());
    QVERIFY(m_window->isVisible());

    // Eight empty fields: 25 bytes.
    for (int i = 0; i < 8; ++i)
        field(i)->clear();
    m_window->findChild<QAction*>(QStringLiteral("mnu2_save"))->trigger();
    QCOMPARE(readAll(QDir(m_dir->path()).filePath(QStringLiteral("Loto.dat"))),
             QByteArray("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"));
}

namespace {
// What the user chooses while a save runs.
enum class DuringSave { Close, CloseBox, EditAndSaveAgain };
}  // namespace
// Needed, as for Way above, so that the enum can be a column of the test data.
Q_DECLARE_METATYPE(DuringSave)

void tst_frmSetting::whatIsChosenDuringASaveWaitsForIt_data()
{
    QTest::addColumn<DuringSave>("chosen");
    QTest::newRow("Close") << DuringSave::Close;
    QTest::newRow("close box") << DuringSave::CloseBox;
    QTest::newRow("an edit and a second Save") << DuringSave::EditAndSaveAgain;
}
// A save runs whole before anything chosen meanwhile: a Close does not close the
// window under it, and an edit or a second Save does not change what it writes and
// applies. Each comes after it, in order.
void tst_frmSetting::whatIsChosenDuringASaveWaitsForIt()
{
    QFETCH(DuringSave, chosen);
    showActive();
    const ProfileTexts typed = values({"1999", "0930", "12345678", "242", "19981231", "0216", "19990406", "23"});
    for (int i = 0; i < 8; ++i)
        field(i)->setText(typed[static_cast<std::size_t>(i)]);
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("Loto.dat"));
    const QByteArray firstLine("\"1999\",\"0930\",\"12345678\",\"242\",\"19981231\",\"0216\",\"19990406\",\"23\"\r\n");
    const QByteArray secondLine("\"2000\",\"0930\",\"12345678\",\"242\",\"19981231\",\"0216\",\"19990406\",\"23\"\r\n");
    QAction* save = m_window->findChild<QAction*>(QStringLiteral("mnu2_save"));

    // Queued as the user's click is while the save runs.
    QMetaObject::invokeMethod(
        m_window.get(),
        [&] {
            // This runs on the first turn of the event loop after it was queued, not at the place
            // where it stands. It uses local variables of the test by reference, so it has to have
            // run before the test function returns.
            switch (chosen) {
            case DuringSave::Close: m_window->findChild<QPushButton*>(QStringLiteral("comClose"))->click(); break;
            case DuringSave::CloseBox: m_window->close(); break;
            case DuringSave::EditAndSaveAgain:
                field(0)->setText(QStringLiteral("2000"));
                save->trigger();
                break;
            }
        },
        Qt::QueuedConnection);
    // Runs the whole save before it returns, with the user's choice already waiting in the queue.
    // If the save let the event loop run anywhere, that choice would take effect inside it, and
    // the checks that follow directly would see a closed window or "2000".
    save->trigger();

    QVERIFY(m_window->isVisible());
    QCOMPARE(field(0)->text(), QStringLiteral("1999"));
    QCOMPARE(readAll(path), firstLine);
    QCOMPARE(m_modMain.Prof_Data, typed);

    // Only now does the queued choice get its turn. Closing must leave the first line in the file,
    // while the second save must replace it with the line that starts with "2000".
    QCoreApplication::processEvents();
    if (chosen == DuringSave::EditAndSaveAgain) {
        QVERIFY(m_window->isVisible());
        QCOMPARE(readAll(path), secondLine);
        QCOMPARE(m_modMain.Prof_Data[0], QStringLiteral("2000"));
    } else {
        QVERIFY(!m_window->isVisible());
        QCOMPARE(readAll(path), firstLine);
        QCOMPARE(m_modMain.Prof_Data, typed);
    }
    QVERIFY(m_toolkit.boxes.isEmpty());
}

void tst_frmSetting::saveFailureIsReported_data()
{
    QTest::addColumn<QString>("appFolder");  // within the test folder, which holds a regular file "plain"
    QTest::addColumn<QString>("cause");
    // A folder whose parent is a regular file cannot hold the profile file.
    QTest::newRow("missing folder") << QStringLiteral("plain/app") << QStringLiteral(u"保存先のフォルダーがありません。");
    QTest::newRow("a folder in the way") << QStringLiteral("blocked")
                                         << QStringLiteral(u"保存するファイルと同じ名前のフォルダーがあります。");
}

void tst_frmSetting::saveFailureIsReported()
{
    QFETCH(QString, appFolder);
    QFETCH(QString, cause);
    const QDir root(m_dir->path());
    const QString regular = root.filePath(QStringLiteral("plain"));
    {
        QFile file(regular);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Makes a folder with the very name of the profile file, so the path exists but cannot be
    // opened for writing as a file.
    QVERIFY(root.mkpath(QStringLiteral("blocked/Loto.dat")));
    // The folder changes after init opened its window, so another window is opened on the new
    // path. The folder "plain/app" is never created, as "plain" is a regular file.
    m_modMain.App_Path = root.filePath(appFolder);
    m_window = open();
    showActive();
    field(3)->setText(QStringLiteral("308"));
    m_window->findChild<QAction*>(QStringLiteral("mnu2_save"))->trigger();

    QCOMPARE(m_toolkit.boxes.size(), 1);
    const RecordingToolkit::Box box = m_toolkit.boxes.first();
    QCOMPARE(box.icon, Toolkit::BoxIcon::Warning);
    QCOMPARE(box.title, QStringLiteral(u"設定保存"));
    QVERIFY2(box.text.startsWith(QStringLiteral(u"プロフィールを保存できませんでした。")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(root.filePath(appFolder) + QStringLiteral("/Loto.dat"))),
             qPrintable(box.text));
    const QStringList lines = box.text.split(QStringLiteral("\r\n"));
    // The cause in Japanese, then the system's own text.
    QVERIFY2(lines.size() >= 4 && lines.at(3).startsWith(cause + u'（') && lines.at(3).endsWith(u'）'),
             qPrintable(box.text));
    // Every line feed must belong to a CR LF pair, so the two counts have to be equal when there
    // are any line feeds.
    QVERIFY(!box.text.contains(u'\n') || box.text.count(u'\n') == box.text.count(QStringLiteral("\r\n")));
    // The values still apply to the next draw.
    QCOMPARE(m_modMain.Prof_Data[3], QStringLiteral("308"));
    QVERIFY(m_window->isVisible());
    QCOMPARE(readAll(regular), QByteArray("x"));
}

// A hand-made file whose values the written form cannot carry, or whose first line is
// too long to have been read whole: the save writes nothing, says why and names the
// file (and the field), the fields keep what was loaded, and the values still apply.
void tst_frmSetting::fileKeptWhenSaveCannotWriteItWhole_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("checked");      // a field whose loaded text is checked
    QTest::addColumn<QString>("shown");    // what that field shows
    QTest::addColumn<QString>("reasonLine");
    QTest::addColumn<QString>("detailLine");  // the line after the reason; null: none

    QTest::newRow("a double quote inside an unquoted value")
        << QByteArray("1999,09\"30,12345678,242,19981231,0216,19990406,23\r\n") << 1 << QStringLiteral("09\"30")
        << QStringLiteral(u"ファイルに書けない文字が入っています。")
        << QStringLiteral(u"「あなたが生まれた月日」の値「09\"30」にダブルクォーテーション「\"」が入っています。この文字を消してから保存してください。");
    // Everything that follows the first value in a well-formed line, so that only the length of
    // field 1 makes this file unusual.
    const QByteArray rest(",\"0930\",\"12345678\",\"242\",\"19981231\",\"0216\",\"19990406\",\"23\"\r\n");
    const QString tooLong = QStringLiteral(u"このファイルは１行目が長すぎて、起動時に全部を読み込めませんでした。"
                                           u"上書きすると読み込めなかった部分が失われるため、保存しません。"
                                           u"ファイルを残すときは、別の場所に移してから保存してください。");
    // Reading stops after kMaxLineBytes bytes. The opening quote takes one of them, so
    // kMaxLineBytes - 1 digits are left to show in field 0, and the fields behind it are never
    // reached.
    QTest::newRow("800,000 digits in field 1")
        << QByteArray("\"") + QByteArray(800000, '1') + "\"" + rest << 0
        << QString(ProfileFormat::kMaxLineBytes - 1, u'1') << tooLong << QString();
    // Seven ordinary values, and an eighth whose closing quote lies just past the bound.
    const QByteArray seven("\"1999\",\"0930\",\"12345678\",\"242\",\"19981231\",\"0216\",\"19990406\",\"");
    QTest::newRow("the last value ends just past the bound")
        << seven + QByteArray(ProfileFormat::kMaxLineBytes - seven.size() + 1, '7') + "\"\r\n" << 6 << QStringLiteral("19990406")
        << tooLong << QString();
}

void tst_frmSetting::fileKeptWhenSaveCannotWriteItWhole()
{
    QFETCH(QByteArray, file);
    QFETCH(int, checked);
    QFETCH(QString, shown);
    QFETCH(QString, reasonLine);
    QFETCH(QString, detailLine);
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("Loto.dat"));
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(file), file.size());
    }
    // init has already opened a window on its own values, so window and ModMain are replaced to
    // imitate a start with this file in the folder.
    m_window.reset();
    m_modMain = ModMain{};
    m_modMain.App_Path = m_dir->path();
    LoadProfile(m_modMain);
    m_window = open();
    showActive();
    QCOMPARE(field(checked)->text(), shown);
    // Taken before the edit, as the values of a cut or odd line are best described by what the
    // window really loaded. Later only index 3 is replaced in it.
    const ProfileTexts loaded = m_window->fieldTexts();

    field(3)->setText(QStringLiteral("308"));
    m_window->findChild<QAction*>(QStringLiteral("mnu2_save"))->trigger();
    QCOMPARE(m_toolkit.boxes.size(), 1);
    QCOMPARE(m_toolkit.boxes.first().icon, Toolkit::BoxIcon::Warning);
    const QStringList lines = m_toolkit.boxes.first().text.split(QStringLiteral("\r\n"));
    QStringList expected{QStringLiteral(u"プロフィールを保存できませんでした。"), QString(), QDir::toNativeSeparators(path), reasonLine};
    // A null string means that the row has no detail line. An empty one would not be null and
    // would add a blank line to the expected text.
    if (!detailLine.isNull())
        expected.append(detailLine);
    expected << QString() << QStringLiteral(u"入力した値はこのまま次の抽選に使われます。");
    QCOMPARE(lines, expected);

    ProfileTexts typed = loaded;
    typed[3] = QStringLiteral("308");
    QCOMPARE(m_window->fieldTexts(), typed);  // nothing of what was loaded is dropped
    QCOMPARE(m_modMain.Prof_Data, typed);     // applied all the same
    QVERIFY(readAll(path) == file);
    // Hidden entries are listed too, so a temporary or backup file left behind by the refused save
    // would be found.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Loto.dat")});
}

void tst_frmSetting::installedCopySaveFailureNamesTheFolder_data()
{
    QTest::addColumn<InstalledCopyCase>("copy");
    // The cases come from a shared list, and each becomes one row under its own name.
    for (const InstalledCopyCase& c : installedCopyCases())
        QTest::newRow(c.name) << c;
}

// The box names the file the save aimed at and the place that stopped it; nothing is
// written, into the program's folder least of all.
void tst_frmSetting::installedCopySaveFailureNamesTheFolder()
{
    QFETCH(InstalledCopyCase, copy);
    const QDir root(m_dir->path());
    // Replaces the marker for the test folder in a case's path with the real temporary folder,
    // then tidies the path, which also removes doubled slashes. The path is taken by value because
    // replace changes it in place.
    const auto resolved = [&root](QString path) {
        return QDir::cleanPath(path.replace(QString::fromUtf16(InstalledCopyCase::kTestFolder), root.path()));
    };
    // Checked before anything is created: a case that relies on a missing folder proves nothing if
    // that folder exists on this machine.
    for (const QString& path : copy.absent)
        QVERIFY2(!QFileInfo::exists(resolved(path)), qPrintable(path));
    QStringList made;  // what the test folder and the program's folder hold before the save
    QStringList madeInApp;
    for (const QString& name : copy.files) {
        const QString path = resolved(name);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Keeps only the first part of the relative path, since the later listing shows just the
        // top level of the test folder: "a/b/c" is noted as "a".
        made.append(root.relativeFilePath(path).section(u'/', 0, 0));
        if (QFileInfo(path).path() == resolved(copy.appFolder))
            madeInApp.append(QFileInfo(path).fileName());
    }
    QVERIFY(QDir().mkpath(resolved(copy.appFolder)));
    made.append(root.relativeFilePath(resolved(copy.appFolder)).section(u'/', 0, 0));
    // Several files may share one top folder, and the listing names it once, sorted by name. The
    // list has to be brought into the same form to be comparable.
    made.removeDuplicates();
    made.sort();
    // Lives until the end of the test, so the variables are in force while the window is opened
    // and while it saves. A null value is passed on as null and not turned into a path.
    EnvironmentScope environment;
    for (const auto& [name, value] : copy.environment)
        environment.set(name.constData(), value.isNull() ? value : QDir::toNativeSeparators(resolved(value)));
    m_modMain.App_Path = QDir::toNativeSeparators(resolved(copy.appFolder));
    m_window = open();
    showActive();
    m_window->findChild<QAction*>(QStringLiteral("mnu2_save"))->trigger();

    QCOMPARE(m_toolkit.boxes.size(), 1);
    QCOMPARE(m_toolkit.boxes.first().icon, Toolkit::BoxIcon::Warning);
    const QString text = m_toolkit.boxes.first().text;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!copy.profile.isEmpty())
        QVERIFY2(lines.contains(QDir::toNativeSeparators(resolved(copy.profile))), qPrintable(text));
    // The cause in Japanese, then the system's text led by the folder that could not be
    // made, or by the variable that names none.
    const QString failedAt = copy.failedAt.contains(u'/') ? QDir::toNativeSeparators(resolved(copy.failedAt)) : copy.failedAt;
    // Puts together the whole expected line, so folder or variable, colon and system text must
    // stand in exactly this form. A case may list several system texts, as the wording differs
    // between systems, and one match is enough.
    const auto reasonWith = [&](const QString& systemText) {
        return lines.contains(QStringLiteral(u"保存先のフォルダーがありません。（") + failedAt + QStringLiteral(": ") + systemText + u'）');
    };
    QVERIFY2(std::any_of(copy.systemTexts.cbegin(), copy.systemTexts.cend(), reasonWith), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("//")), qPrintable(text));
    QCOMPARE(lines.count(QString()), 2);  // one blank line before the reason, one before the closing note
    // Compares both folders with what was there before the save, so a folder made halfway on the
    // path to the target fails the test just as a stray file does.
    QCOMPARE(root.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), made);
    QCOMPARE(QDir(m_modMain.App_Path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), madeInApp);
}

void tst_frmSetting::closeDropsEdits_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << QStringLiteral("comClose");
    QTest::newRow("menu") << QStringLiteral("mnu2_close");
    // No name stands for the title bar, which the test imitates with close(), as the frame around
    // the window is not a widget that could be clicked.
    QTest::newRow("title bar") << QString();
}

void tst_frmSetting::closeDropsEdits()
{
    QFETCH(QString, how);
    const ProfileTexts working = m_modMain.Prof_Data;
    showActive();
    field(0)->setFocus();
    // One edit is typed and the other set by code, so both kinds have to be forgotten on closing.
    QTest::keyClicks(field(0), QStringLiteral("2000"));
    field(3)->setText(QStringLiteral("105"));
    if (how.isEmpty())
        m_window->close();
    else if (auto* button = m_window->findChild<QPushButton*>(how))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        m_window->findChild<QAction*>(how)->trigger();
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Rejected));
    QCOMPARE(m_modMain.Prof_Data, working);
    QVERIFY(!QFile::exists(QDir(m_dir->path()).filePath(QStringLiteral("Loto.dat"))));

    // A window opened anew reads ModMain again. Showing the old values proves that the edits were
    // neither applied nor kept somewhere between two windows.
    m_window = open();
    QCOMPARE(m_window->fieldTexts(), working);
}

// Settings -> blood-type window -> copy -> back: the code stands in field 3,
// which has the focus with its whole text selected.
void tst_frmSetting::bloodTypeCopyReturnsToField3()
{
    showActive();
    field(6)->setFocus();
    bool opened = false;
    // Must be set up before the click: the click does not return until the modal window has
    // closed, so the steps inside that window have to be waiting already.
    whenModalOpens(m_window.get(), [&](QWidget* modal) {
        auto* brad = qobject_cast<frmBrad*>(modal);
        QVERIFY(brad);
        opened = true;
        QVERIFY(m_modMain.Brad_Flag);
        QVERIFY(!m_window->isEnabled() || QApplication::activeModalWidget() == brad);
        QTest::mouseClick(brad->findChild<QRadioButton*>(QStringLiteral("opABO_1(1)")), Qt::LeftButton);
        QTest::mouseClick(brad->findChild<QRadioButton*>(QStringLiteral("opRH(1)")), Qt::LeftButton);
        QTest::mouseClick(brad->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    QTest::mouseClick(m_window->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    // A failed check inside the callback ends only the callback, and a callback that never ran
    // fails nothing. The flag proves that the expected window came up.
    QVERIFY(opened);
    QVERIFY(!m_window->findChild<frmBrad*>());  // destroyed on return
    // The focus may return only after the modal window is gone and the settings window is active
    // again, so this is tried repeatedly for a while. It started in field 6, so finding it in
    // field 3 is not a leftover.
    QTRY_COMPARE(QApplication::focusWidget(), field(3));
    QCOMPARE(field(3)->text(), QStringLiteral("268"));
    QCOMPARE(field(3)->selectedText(), QStringLiteral("268"));
    QVERIFY(!m_modMain.Brad_Flag);
    QCOMPARE(m_modMain.Prof_Data[3], QStringLiteral("242"));  // nothing applied yet
}

// An option is chosen but never copied, and the window is closed from its frame. Field 3 must keep
// "242", yet still take the focus from field 1 with its text selected, as after a copy.
void tst_frmSetting::bloodTypeTitleBarCloseStillFocusesField3()
{
    showActive();
    field(1)->setFocus();
    whenModalOpens(m_window.get(), [&](QWidget* modal) {
        QVERIFY(qobject_cast<frmBrad*>(modal));
        QTest::mouseClick(modal->findChild<QRadioButton*>(QStringLiteral("opABO(3)")), Qt::LeftButton);
        modal->close();
    });
    QTest::mouseClick(m_window->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), field(3));
    QCOMPARE(field(3)->text(), QStringLiteral("242"));
    QCOMPARE(field(3)->selectedText(), QStringLiteral("242"));
    QVERIFY(!m_modMain.Brad_Flag);
}

void tst_frmSetting::eraTableReturnKeepsFocus()
{
    showActive();
    field(5)->setFocus();
    // Also clears the selection that came with the focus. Position 2 lies inside "0216", so both
    // selecting everything on return and moving the cursor to an end would be noticed.
    field(5)->setCursorPosition(2);  // no selection
    bool opened = false;
    whenModalOpens(m_window.get(), [&](QWidget* modal) {
        auto* gokan = qobject_cast<frmgokan*>(modal);
        QVERIFY(gokan);
        opened = true;
        QVERIFY(!m_modMain.Brad_Flag);
        QTest::mouseClick(gokan->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    // Pressed from the keyboard focus chain without moving the focus, as a shortcut would.
    m_window->findChild<QPushButton*>(QStringLiteral("comSanshou"))->click();
    QVERIFY(opened);
    // Lets events that are still waiting run first, so a late change of focus or selection happens
    // before the checks and not after them.
    QTest::qWait(0);
    QTRY_VERIFY(m_window->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), field(5));
    QVERIFY(!field(5)->hasSelectedText());
    QCOMPARE(field(5)->cursorPosition(), 2);
}

// Supplies main with an application object and runs the slots in their declared order. The class
// with Q_OBJECT stands in a source file and not in a header, so the code that moc makes for it has
// to be included here, after the class.
QTEST_MAIN(tst_frmSetting)
#include "tst_frmsetting.moc"
