#include "FakeClock.h"
#include "RecordingToolkit.h"
#include "ScriptedRandom.h"

#include "profile/ModMain.h"
#include "startup/Startup.h"
#include "toolkit/AppServices.h"
#include "toolkit/QtToolkit.h"
#include "ui/design/ApplicationIcon.h"
#include "ui/windows/frmLOTO.h"
#include "ui/windows/frmSetting.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

QList<int> iconSizes(const QIcon& icon)
{
    QList<int> sizes;
    for (const QSize& size : icon.availableSizes())
        sizes << size.width();
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// The sizes a window manager draws a window's icon in; the icon theme has 256 too.
const QList<int> kWindowIconSizes{16, 32, 48};

}  // namespace

// What the application is given at start-up, seen the way a user meets it.
class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The test runs under LC_ALL=C.UTF-8: no Japanese locale asks for the translation.
        QVERIFY(QLocale().language() != QLocale::Japanese);
        prepareApplication(*qApp);
    }

    // The fields' context menu speaks Japanese like the rest of the program.
    void qtTextsAreJapanese()
    {
        QLineEdit field;
        field.setText(QStringLiteral("1999"));
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        const QStringList texts = actionTexts(*menu);
        QCOMPARE(texts.size(), 7);
        for (const QString& expected : {QStringLiteral(u"元に戻す"), QStringLiteral(u"やり直す"), QStringLiteral(u"切り取り"),
                                        QStringLiteral(u"コピー"), QStringLiteral(u"貼り付け"), QStringLiteral(u"削除"),
                                        QStringLiteral(u"すべてを選択")}) {
            QVERIFY2(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(expected); }),
                     qPrintable(texts.join(u'|')));
        }

        QPlainTextEdit box;
        const std::unique_ptr<QMenu> boxMenu(box.createStandardContextMenu());
        QVERIFY2(actionTexts(*boxMenu).join(u'|').contains(QStringLiteral(u"貼り付け")),
                 qPrintable(actionTexts(*boxMenu).join(u'|')));
    }

    // No icon for the whole application: Qt would send it to the X server at the
    // creation of every window and then the window's own once more.
    void noApplicationWideIcon() { QVERIFY(QApplication::windowIcon().isNull()); }

    // The maxim box has no window of the program to take an icon from: it shows
    // the toolkit's own, the program's icon.
    void maximBoxOffersTheProgramIcon()
    {
        QList<int> seen;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            seen = iconSizes(box->windowIcon());
            box->accept();
        });
        poll.start(0);
        QtToolkit toolkit(applicationIcon());
        toolkit.messageBox(nullptr, QStringLiteral(u"今日のあんたはついとるでー"), QStringLiteral(u"今回の格言"),
                           Toolkit::BoxIcon::None, QString());
        poll.stop();
        QCOMPARE(seen, kWindowIconSizes);
    }

    // A box over a window shows that window's icon, whichever control it was opened from.
    void boxOverAWindowShowsItsIcon()
    {
        ModMain modMain;
        RecordingToolkit recording;
        FakeClock clock;
        ScriptedRandom random;
        const AppServices services{recording, clock, random, modMain};
        frmLOTO main(services);
        frmSetting settings(services, &main);
        QIcon seen;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            seen = box->windowIcon();
            box->accept();
        });
        poll.start(0);
        QtToolkit toolkit(applicationIcon());
        toolkit.messageBox(settings.findChild<QWidget*>(QStringLiteral("txtIn(0)")), QStringLiteral(u"保存できません"),
                           QStringLiteral(u"設定"), Toolkit::BoxIcon::Warning, QString());
        poll.stop();
        QCOMPARE(seen.cacheKey(), settings.windowIcon().cacheKey());
        QCOMPARE(iconSizes(seen), kWindowIconSizes);
    }

    void windowsOfferTheirIcons()
    {
        ModMain modMain;
        RecordingToolkit toolkit;
        FakeClock clock;
        ScriptedRandom random;
        const AppServices services{toolkit, clock, random, modMain};
        frmLOTO main(services);
        QCOMPARE(iconSizes(main.windowIcon()), kWindowIconSizes);
        // The settings window keeps its own icon, the rulers, large enough too.
        frmSetting settings(services, &main);
        QCOMPARE(iconSizes(settings.windowIcon()), kWindowIconSizes);
        QVERIFY(settings.windowIcon().cacheKey() != main.windowIcon().cacheKey());
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
