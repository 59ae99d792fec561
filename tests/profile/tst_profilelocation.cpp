#include "profile/ProfileLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs without a QCoreApplication (QTEST_APPLESS_MAIN): the profile location
// must not depend on one.
class tst_ProfileLocation : public QObject {
    Q_OBJECT

private slots:
    void resolvesFromFacts_data();
    void resolvesFromFacts();
    void probeFindsWritableFolder();
    void probeTellsMissingFolders_data();
    void probeTellsMissingFolders();
    void writableFolderStaysPortable();
    void perUserFolderIgnoresApplicationName();
    void readOnlyFolderRedirectsToPerUserFolder();
};

void tst_ProfileLocation::resolvesFromFacts_data()
{
    QTest::addColumn<QString>("appPath");
    QTest::addColumn<FolderAccess>("access");
    QTest::addColumn<QString>("perUser");
    QTest::addColumn<QStringList>("readFolders");
    QTest::addColumn<QString>("writePath");

    const QString user = QStringLiteral("/home/u/.local/share/soruveka");
    QTest::newRow("portable copy keeps everything beside the executable")
        << QStringLiteral("/opt/app") << FolderAccess::Writable << user
        << QStringList{QStringLiteral("/opt/app")} << QStringLiteral("/opt/app/Loto.dat");
    QTest::newRow("installed copy prefers the per-user file, then the shipped one, and saves per user")
        << QStringLiteral("/usr/bin") << FolderAccess::NotWritable << user
        << QStringList{user, QStringLiteral("/usr/bin")} << user + QStringLiteral("/Loto.dat");
    QTest::newRow("installed copy without a per-user folder stays in its folder")
        << QStringLiteral("/usr/bin") << FolderAccess::NotWritable << QString()
        << QStringList{QStringLiteral("/usr/bin")} << QStringLiteral("/usr/bin/Loto.dat");
    QTest::newRow("portable copy in the root folder")
        << QString() << FolderAccess::Writable << user
        << QStringList{QStringLiteral("/")} << QStringLiteral("/Loto.dat");
    QTest::newRow("portable copy in a drive's root folder")
        << QStringLiteral("C:") << FolderAccess::Writable << user
        << QStringList{QStringLiteral("C:/")} << QStringLiteral("C:/Loto.dat");
    QTest::newRow("missing folder is no installed copy")
        << QStringLiteral("/gone") << FolderAccess::NoFolder << user
        << QStringList{QStringLiteral("/gone")} << QStringLiteral("/gone/Loto.dat");
    QTest::newRow("installed copy in the root folder")
        << QString() << FolderAccess::NotWritable << user
        << QStringList{user, QStringLiteral("/")} << user + QStringLiteral("/Loto.dat");
}

void tst_ProfileLocation::resolvesFromFacts()
{
    QFETCH(QString, appPath);
    QFETCH(FolderAccess, access);
    QFETCH(QString, perUser);
    QFETCH(QStringList, readFolders);
    QFETCH(QString, writePath);

    const ProfileLocation location = resolveProfileLocation(appPath, access, perUser);
    QCOMPARE(location.readFolders, readFolders);
    QCOMPARE(location.writePath, writePath);
}

void tst_ProfileLocation::probeFindsWritableFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(probeFolderAccess(dir.path()), FolderAccess::Writable);
    // The probe leaves nothing behind, hidden files included.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{});
}

void tst_ProfileLocation::probeTellsMissingFolders_data()
{
    QTest::addColumn<QString>("relative");
    // Both hold even for root, who ignores permission bits.
    QTest::newRow("missing folder") << QStringLiteral("gone/away");
    QTest::newRow("regular file in place of the folder") << QStringLiteral("plain");
}

void tst_ProfileLocation::probeTellsMissingFolders()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QCOMPARE(probeFolderAccess(dir.filePath(relative)), FolderAccess::NoFolder);
    // No folder is no installed copy: the profile stays where the save will fail.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QCOMPARE(resolveProfileLocation(dir.filePath(relative)).writePath, dir.filePath(relative) + QStringLiteral("/Loto.dat"));
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("soruveka"))));
    qunsetenv("XDG_DATA_HOME");
}

void tst_ProfileLocation::writableFolderStaysPortable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const ProfileLocation location = resolveProfileLocation(dir.path());
    QCOMPARE(location.readFolders, QStringList{dir.path()});
    QCOMPARE(location.writePath, dir.filePath(QStringLiteral("Loto.dat")));
    // A portable copy leaves the per-user data folder alone.
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("soruveka"))));
    qunsetenv("XDG_DATA_HOME");
}

void tst_ProfileLocation::perUserFolderIgnoresApplicationName()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString expected = home.filePath(QStringLiteral("soruveka"));
    QCOMPARE(perUserProfileFolder(), expected);
    QCoreApplication::setOrganizationName(QStringLiteral("SomeMaker"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_something"));
    QCOMPARE(perUserProfileFolder(), expected);
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QString());
    qunsetenv("XDG_DATA_HOME");
}

// A real folder the user cannot write, named by SORUVEKA_READONLY_FOLDER; the
// packaging tests run this function inside a read-only bind mount or as an
// unprivileged user, since as root every ordinary folder is writable.
void tst_ProfileLocation::readOnlyFolderRedirectsToPerUserFolder()
{
    const QString folder = qEnvironmentVariable("SORUVEKA_READONLY_FOLDER");
    if (folder.isEmpty())
        QSKIP("SORUVEKA_READONLY_FOLDER not set (set by the packaging tests)");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());

    QCOMPARE(probeFolderAccess(folder), FolderAccess::NotWritable);
    const ProfileLocation location = resolveProfileLocation(folder);
    const QString perUser = home.filePath(QStringLiteral("soruveka"));
    QCOMPARE(location.readFolders, (QStringList{perUser, folder}));
    QCOMPARE(location.writePath, perUser + QStringLiteral("/Loto.dat"));
    // The per-user folder is made ready for a save.
    QVERIFY(QFileInfo(perUser).isDir());
    qunsetenv("XDG_DATA_HOME");
}

QTEST_APPLESS_MAIN(tst_ProfileLocation)
#include "tst_profilelocation.moc"
