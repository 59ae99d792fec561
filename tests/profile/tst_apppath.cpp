#include "profile/ProfileLocation.h"
#include "profile/ProfileStore.h"

#include <QTest>

class TestAppPath : public QObject {
    Q_OBJECT

private slots:
    void appPathFromFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("appPath");
        QTest::newRow("subfolder kept as reported") << QStringLiteral("/opt/soruveka") << QStringLiteral("/opt/soruveka");
        QTest::newRow("trailing separator cut") << QStringLiteral("/opt/soruveka/") << QStringLiteral("/opt/soruveka");
        QTest::newRow("root gives empty") << QStringLiteral("/") << QString();
        QTest::newRow("doubled root gives empty") << QStringLiteral("//") << QString();
        QTest::newRow("not cleaned beyond the end") << QStringLiteral("/a/./b") << QStringLiteral("/a/./b");
        QTest::newRow("backslash is part of a name") << QStringLiteral(u"/tmp/odd\\") << QStringLiteral(u"/tmp/odd\\");
        QTest::newRow("non-ASCII folder") << QStringLiteral(u"/home/太郎/ぽるかな/") << QStringLiteral(u"/home/太郎/ぽるかな");
    }
    void appPathFromFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, appPath);
        QCOMPARE(::appPathFromFolder(folder), appPath);
    }

    void filePaths_data()
    {
        QTest::addColumn<QString>("appPath");
        QTest::addColumn<QString>("helpFile");
        QTest::addColumn<QString>("profileFile");
        QTest::newRow("subfolder") << QStringLiteral("/opt/soruveka") << QStringLiteral("/opt/soruveka/Soruveka.hlp")
                                   << QStringLiteral("/opt/soruveka/Loto.dat");
        QTest::newRow("root") << QString() << QStringLiteral("/Soruveka.hlp") << QStringLiteral("/Loto.dat");
        QTest::newRow("backslash folder") << QStringLiteral(u"/tmp/odd\\") << QStringLiteral(u"/tmp/odd\\/Soruveka.hlp")
                                          << QStringLiteral(u"/tmp/odd\\/Loto.dat");
    }
    void filePaths()
    {
        QFETCH(QString, appPath);
        QFETCH(QString, helpFile);
        QFETCH(QString, profileFile);
        QCOMPARE(appFilePath(appPath, QStringLiteral("Soruveka.hlp")), helpFile);
        QCOMPARE(appFilePath(appPath, QStringLiteral("Loto.dat")), profileFile);
        // The root folder is writable only for root; an installed copy's location is
        // the business of the location tests.
        if (!appPath.isEmpty())
            QCOMPARE(resolveProfileLocation(appPath).writePath, profileFile);
    }

    void driveRootKeepsItsSeparator()
    {
        QCOMPARE(appFilePath(QStringLiteral("C:"), QStringLiteral("Loto.dat")), QStringLiteral("C:/Loto.dat"));
    }
};

QTEST_GUILESS_MAIN(TestAppPath)
#include "tst_apppath.moc"
