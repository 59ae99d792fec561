/*
 * Checks how the program's folder is turned into the text used as a path prefix, and how file
 * names are joined to it. Qt Test runs each `_data` slot first, then calls the slot of the same
 * name once per row. The two halves depend on each other: appPathFromFolder cuts the separator at
 * the end, and appFilePath puts one back between folder and name. Rows differ by platform, since a
 * backslash separates folders on Windows but is an ordinary character elsewhere.
 */
#include "profile/ProfileLocation.h"
#include "profile/ProfileStore.h"

#include <QDir>
#include <QTest>

class TestAppPath : public QObject {
    Q_OBJECT

private slots:
    void appPathFromFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("appPath");
#ifdef Q_OS_WIN
        // Qt reports folders with "/"; App_Path is written as Windows writes paths.
        QTest::newRow("subfolder, with backslashes") << QStringLiteral("C:/Users/u/soruveka") << QStringLiteral("C:\\Users\\u\\soruveka");
        QTest::newRow("trailing separator cut") << QStringLiteral("C:/Users/u/soruveka/") << QStringLiteral("C:\\Users\\u\\soruveka");
        QTest::newRow("trailing backslash cut") << QStringLiteral("C:\\Users\\u\\soruveka\\") << QStringLiteral("C:\\Users\\u\\soruveka");
        // A root loses its separator like any other folder, so "C:/" becomes "C:" and the joining
        // code needs no special case for roots.
        QTest::newRow("drive root gives the drive") << QStringLiteral("C:/") << QStringLiteral("C:");
        QTest::newRow("drive root with a backslash") << QStringLiteral("C:\\") << QStringLiteral("C:");
        QTest::newRow("a USB stick's root") << QStringLiteral("E:/") << QStringLiteral("E:");
        QTest::newRow("non-ASCII folder") << QStringLiteral(u"C:/Users/太郎/ぽるかな/") << QStringLiteral(u"C:\\Users\\太郎\\ぽるかな");
        return;
#endif
        QTest::newRow("subfolder kept as reported") << QStringLiteral("/opt/soruveka") << QStringLiteral("/opt/soruveka");
        QTest::newRow("trailing separator cut") << QStringLiteral("/opt/soruveka/") << QStringLiteral("/opt/soruveka");
        // The root is nothing but separators, so cutting them leaves no text; appFilePath must
        // accept that empty prefix.
        QTest::newRow("root gives empty") << QStringLiteral("/") << QString();
        QTest::newRow("doubled root gives empty") << QStringLiteral("//") << QString();
        QTest::newRow("not cleaned beyond the end") << QStringLiteral("/a/./b") << QStringLiteral("/a/./b");
        QTest::newRow("backslash is part of a name") << QStringLiteral(u"/tmp/odd\\") << QStringLiteral(u"/tmp/odd\\");
        QTest::newRow("non-ASCII folder") << QStringLiteral(u"/home/太郎/ぽるかな/") << QStringLiteral(u"/home/太郎/ぽるかな");
    }
    // The leading `::` selects the free function; inside the class the plain name would find this
    // slot.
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
#ifdef Q_OS_WIN
        QTest::newRow("subfolder") << QStringLiteral("C:\\Users\\u\\soruveka") << QStringLiteral("C:\\Users\\u\\soruveka\\Soruveka.hlp")
                                   << QStringLiteral("C:\\Users\\u\\soruveka\\Loto.dat");
        QTest::newRow("drive root") << QStringLiteral("C:") << QStringLiteral("C:\\Soruveka.hlp") << QStringLiteral("C:\\Loto.dat");
        QTest::newRow("a USB stick's root") << QStringLiteral("E:") << QStringLiteral("E:\\Soruveka.hlp") << QStringLiteral("E:\\Loto.dat");
        return;
#endif
        QTest::newRow("subfolder") << QStringLiteral("/opt/soruveka") << QStringLiteral("/opt/soruveka/Soruveka.hlp")
                                   << QStringLiteral("/opt/soruveka/Loto.dat");
        // An empty prefix plus "/" plus the name gives "/Loto.dat", so the files of a root folder
        // stay absolute.
        QTest::newRow("root") << QString() << QStringLiteral("/Soruveka.hlp") << QStringLiteral("/Loto.dat");
        QTest::newRow("backslash folder") << QStringLiteral(u"/tmp/odd\\") << QStringLiteral(u"/tmp/odd\\/Soruveka.hlp")
                                          << QStringLiteral(u"/tmp/odd\\/Loto.dat");
    }
    // The resolved write path is put into native separators before comparing, so on Windows the
    // row holds whichever separator it was built with.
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
            QCOMPARE(QDir::toNativeSeparators(resolveProfileLocation(appPath).writePath), profileFile);
    }

    // On Windows "C:Loto.dat" would mean a file in the current folder of drive C, so the separator
    // is essential there.
    void driveRootKeepsItsSeparator()
    {
#ifdef Q_OS_WIN
        QCOMPARE(appFilePath(QStringLiteral("C:"), QStringLiteral("Loto.dat")), QStringLiteral("C:\\Loto.dat"));
#else
        QCOMPARE(appFilePath(QStringLiteral("C:"), QStringLiteral("Loto.dat")), QStringLiteral("C:/Loto.dat"));
#endif
    }
};

// The class with Q_OBJECT lives in this source file, so its moc output has to be included after
// it.
QTEST_GUILESS_MAIN(TestAppPath)
#include "tst_apppath.moc"
