#include "profile/ProfileStore.h"
#include "profile/SaveFailureText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

const QString kMissingFolder = QStringLiteral(u"保存先のフォルダーがありません。");
const QString kFolderInTheWay = QStringLiteral(u"保存するファイルと同じ名前のフォルダーがあります。");

}  // namespace

class tst_SaveFailureText : public QObject {
    Q_OBJECT
private slots:
    void causes_data()
    {
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("cause");
        const QString full = QStringLiteral(u"ディスクの空き容量が足りません。");
        const QString denied = QStringLiteral(u"保存先のフォルダーに書き込む権限がありません。");
        QTest::newRow("full disk") << ENOSPC << full;
        QTest::newRow("quota used up") << EDQUOT << full;
        QTest::newRow("no permission") << EACCES << denied;
        QTest::newRow("operation not permitted") << EPERM << denied;
        QTest::newRow("read-only file system") << EROFS << QStringLiteral(u"保存先は読み取り専用のファイルシステムです。");
        QTest::newRow("missing folder") << ENOENT << kMissingFolder;
        QTest::newRow("a file where a folder should be") << ENOTDIR << kMissingFolder;
        QTest::newRow("a folder in the way") << EISDIR << kFolderInTheWay;
        QTest::newRow("unknown") << 0 << QString();
        QTest::newRow("uncommon: I/O error") << EIO << QString();
        QTest::newRow("uncommon: name too long") << ENAMETOOLONG << QString();
    }
    void causes()
    {
        QFETCH(int, systemError);
        QFETCH(QString, cause);
        QCOMPARE(saveFailureCause(systemError), cause);
    }

    void boxText_data()
    {
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("reasonLine");
        QTest::newRow("common cause, then the system's text")
            << ENOSPC << QStringLiteral("No space left on device")
            << QStringLiteral(u"ディスクの空き容量が足りません。（No space left on device）");
        QTest::newRow("uncommon cause: the system's text alone")
            << EIO << QStringLiteral("Input/output error") << QStringLiteral("Input/output error");
        QTest::newRow("common cause without a system text")
            << EROFS << QString() << QStringLiteral(u"保存先は読み取り専用のファイルシステムです。");
    }
    void boxText()
    {
        QFETCH(int, systemError);
        QFETCH(QString, reason);
        QFETCH(QString, reasonLine);
        const SaveResult result{false, QStringLiteral("/home/user/.local/share/soruveka/Loto.dat"), reason, systemError};
        const QStringList lines = saveFailureText(result).split(QStringLiteral("\r\n"));
        const QStringList expected{QStringLiteral(u"プロフィールを保存できませんでした。"), QString(),
                                   QStringLiteral("/home/user/.local/share/soruveka/Loto.dat"), reasonLine, QString(),
                                   QStringLiteral(u"入力した値はこのまま次の抽選に使われます。")};
        QCOMPARE(lines, expected);
    }

    // Where no file could be named (no folder to keep the profile in), the cause follows the heading.
    void noFileToName()
    {
        const SaveResult result{false, QString(), QStringLiteral("/home/user/.local/share: Permission denied"), EACCES};
        const QStringList expected{QStringLiteral(u"プロフィールを保存できませんでした。"), QString(),
                                   QStringLiteral(u"保存先のフォルダーに書き込む権限がありません。（/home/user/.local/share: Permission denied）"),
                                   QString(), QStringLiteral(u"入力した値はこのまま次の抽選に使われます。")};
        QCOMPARE(saveFailureText(result).split(QStringLiteral("\r\n")), expected);
    }

    void noReasonAtAll()
    {
        const SaveResult result{false, QStringLiteral("/x/Loto.dat"), QString(), 0};
        QCOMPARE(saveFailureText(result).split(QStringLiteral("\r\n")).size(), 5);
        QVERIFY(!saveFailureText(result).contains(QStringLiteral("\n\n\n")));
    }

    // The store reports the errno of the failing call, so the box can name the cause.
    void storeReportsTheSystemError_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("cause");
        QTest::newRow("the folder is a regular file") << QStringLiteral("plain/Loto.dat") << ENOTDIR << kMissingFolder;
        QTest::newRow("the folder does not exist") << QStringLiteral("gone/Loto.dat") << ENOENT << kMissingFolder;
        QTest::newRow("a folder named Loto.dat") << QStringLiteral("Loto.dat") << EISDIR << kFolderInTheWay;
    }
    void storeReportsTheSystemError()
    {
        QFETCH(QString, setUp);
        QFETCH(int, systemError);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir root(dir.path());
        {
            QFile plain(root.filePath(QStringLiteral("plain")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.write("x");
        }
        QVERIFY(root.mkdir(QStringLiteral("Loto.dat")));

        const SaveResult result = writeProfileFile(root.filePath(setUp), ProfileTexts{});
        QVERIFY(!result.ok);
        QCOMPARE(result.systemError, systemError);
        QVERIFY(!result.reason.isEmpty());
        QVERIFY2(saveFailureText(result).contains(cause + u'（' + result.reason + u'）'), qPrintable(saveFailureText(result)));
    }
};

QTEST_GUILESS_MAIN(tst_SaveFailureText)
#include "tst_savefailuretext.moc"
