/*
 * Checks where the profile is read and written, first from facts given as plain text, then from
 * temporary trees and environment variables. A _data slot fills the rows for the slot of the same
 * name, which Qt Test then runs once per row. copyKindOf and the one-argument
 * resolveProfileLocation look at the trees themselves, while EnvironmentScope points the per-user
 * folder into them. Tests bound to one platform skip themselves on the other. The last test
 * compares folder snapshots from before and after, to show that deciding a location leaves the
 * disk alone.
 */
#include "base/AppId.h"
#include "profile/ProfileLocation.h"

#include "EnvironmentScope.h"
#include "FolderState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>


// Test tables keep their cells as QVariant, so the project's types used in addColumn and QFETCH
// are registered with Qt's meta-type system, at global scope as the macro requires.
Q_DECLARE_METATYPE(CopyKind)
Q_DECLARE_METATYPE(ProfileLocation::Folder)

namespace {

// The variable that names the per-user data folder an installed copy saves under.
#ifdef Q_OS_WIN
constexpr char kDataHomeVariable[] = "APPDATA";
#else
constexpr char kDataHomeVariable[] = "XDG_DATA_HOME";
#endif

// Makes an empty file together with the folders above it; mkpath also succeeds when they exist
// already. An existing file is emptied, and the QFile's destructor closes the file on return.
// False means that a folder or the file could not be made.
bool makeFile(const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

}  // namespace

// Runs without a QCoreApplication (QTEST_APPLESS_MAIN): the profile location
// must not depend on one.
class tst_ProfileLocation : public QObject {
    Q_OBJECT

private slots:
    void resolvesFromFacts_data();
    void resolvesFromFacts();
    void recognisesInstallTrees_data();
    void recognisesInstallTrees();
    void recognisesWindowsInstalls_data();
    void recognisesWindowsInstalls();
    void perUserFolderFollowsTheEnvironment_data();
    void perUserFolderFollowsTheEnvironment();
    void perUserFolderIsTheRoamingAppData();
    void perUserFolderIgnoresApplicationName();
    void resolvingWritesNothing_data();
    void resolvingWritesNothing();
};

void tst_ProfileLocation::resolvesFromFacts_data()
{
    QTest::addColumn<QString>("appPath");
    QTest::addColumn<CopyKind>("kind");
    QTest::addColumn<QString>("perUser");
    QTest::addColumn<QStringList>("readFolders");
    QTest::addColumn<QString>("writePath");
    QTest::addColumn<ProfileLocation::Folder>("folder");

    const QString user = QStringLiteral("/home/u/.local/share/soruveka");
    using F = ProfileLocation::Folder;
    QTest::newRow("portable copy keeps everything beside the executable")
        << QStringLiteral("/opt/app") << CopyKind::Portable << user
        << QStringList{QStringLiteral("/opt/app")} << QStringLiteral("/opt/app/Loto.dat") << F::Existing;
    // The order of readFolders is the order of preference, so the per-user folder has to come
    // first. CreatedOnSave tells that this folder may not exist yet, while a portable copy's
    // folder does, since the program runs from it.
    QTest::newRow("installed copy prefers the per-user file, then the shipped one, and saves per user")
        << QStringLiteral("/usr/bin") << CopyKind::Installed << user
        << QStringList{user, QStringLiteral("/usr/bin")} << user + QStringLiteral("/Loto.dat") << F::CreatedOnSave;
    // With no per-user folder the list shrinks to /usr/bin, without an empty entry, and writePath
    // is empty. Joining the file name to an empty folder would give /Loto.dat, a place in the root
    // folder.
    QTest::newRow("installed copy without a home folder reads the shipped file and has nowhere to save")
        << QStringLiteral("/usr/bin") << CopyKind::Installed << QString()
        << QStringList{QStringLiteral("/usr/bin")} << QString() << F::CreatedOnSave;
    QTest::newRow("portable copy without a home folder is not affected")
        << QStringLiteral("/opt/app") << CopyKind::Portable << QString()
        << QStringList{QStringLiteral("/opt/app")} << QStringLiteral("/opt/app/Loto.dat") << F::Existing;
    // An empty appPath stands for the root folder, like / with its trailing slash taken off. The
    // folder must come back as / and the file as /Loto.dat, not //Loto.dat.
    QTest::newRow("portable copy in the root folder")
        << QString() << CopyKind::Portable << user
        << QStringList{QStringLiteral("/")} << QStringLiteral("/Loto.dat") << F::Existing;
    // On Windows, C: without a slash means the current folder of that drive, so the slash has to
    // be restored: C: becomes C:/ and the file C:/Loto.dat.
    QTest::newRow("portable copy in a drive's root folder")
        << QStringLiteral("C:") << CopyKind::Portable << user
        << QStringList{QStringLiteral("C:/")} << QStringLiteral("C:/Loto.dat") << F::Existing;
}

void tst_ProfileLocation::resolvesFromFacts()
{
    QFETCH(QString, appPath);
    QFETCH(CopyKind, kind);
    QFETCH(QString, perUser);
    QFETCH(QStringList, readFolders);
    QFETCH(QString, writePath);
    QFETCH(ProfileLocation::Folder, folder);

    const ProfileLocation location = resolveProfileLocation(appPath, kind, perUser);
    QCOMPARE(location.readFolders, readFolders);
    QCOMPARE(location.writePath, writePath);
    QCOMPARE(location.folder, folder);
}

// A skip in a _data function also keeps its test function from running. The code after it is still
// compiled on Windows, so it must stay valid there.
void tst_ProfileLocation::recognisesInstallTrees_data()
{
#ifdef Q_OS_WIN
    QSKIP("install trees with a desktop entry are Unix's; recognisesWindowsInstalls checks Windows");
#endif
    QTest::addColumn<QString>("appFolder");  // within the tree
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<CopyKind>("kind");

    const QString entry = QStringLiteral("share/applications/") + QString::fromUtf16(kDesktopEntryFileName);
    const QString prefixed = QStringLiteral("usr/") + entry;
    QTest::newRow("bin beside the desktop entry") << QStringLiteral("bin") << QStringList{entry} << QStringList{} << CopyKind::Installed;
    QTest::newRow("games beside the desktop entry") << QStringLiteral("games") << QStringList{entry} << QStringList{} << CopyKind::Installed;
    QTest::newRow("a deeper prefix") << QStringLiteral("usr/bin") << QStringList{prefixed} << QStringList{} << CopyKind::Installed;
    QTest::newRow("bin without a desktop entry") << QStringLiteral("bin") << QStringList{} << QStringList{QStringLiteral("share/applications")} << CopyKind::Portable;
    QTest::newRow("another program's desktop entry")
        << QStringLiteral("bin") << QStringList{QStringLiteral("share/applications/org.example.other.desktop")} << QStringList{}
        << CopyKind::Portable;
    QTest::newRow("a folder in place of the desktop entry") << QStringLiteral("bin") << QStringList{} << QStringList{entry} << CopyKind::Portable;
    QTest::newRow("a folder of another name") << QStringLiteral("libexec") << QStringList{entry} << QStringList{} << CopyKind::Portable;
    QTest::newRow("a build folder") << QStringLiteral("build/dev") << QStringList{entry} << QStringList{} << CopyKind::Portable;
    // The entry counts only beside the program's folder: for opt/bin that means
    // opt/share/applications, while this row's file stands in share/applications at the top of the
    // tree. Searching further up would call this copy installed.
    QTest::newRow("bin of another tree") << QStringLiteral("opt/bin") << QStringList{entry} << QStringList{} << CopyKind::Portable;
    QTest::newRow("name differs in case") << QStringLiteral("Bin") << QStringList{entry} << QStringList{} << CopyKind::Portable;
}

void tst_ProfileLocation::recognisesInstallTrees()
{
    QFETCH(QString, appFolder);
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(CopyKind, kind);
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    QVERIFY(QDir(tree.path()).mkpath(appFolder));
    for (const QString& file : files)
        QVERIFY(makeFile(tree.filePath(file)));
    for (const QString& folder : folders)
        QVERIFY(QDir(tree.path()).mkpath(folder));

    const QString app = tree.filePath(appFolder);
    QCOMPARE(copyKindOf(app), kind);
    QCOMPARE(copyKindOf(app + u'/'), kind);

    EnvironmentScope environment;
    // Points the per-user folder into the temporary tree, so the expected path is known and the
    // user's real profile plays no part. The data folder is not made: the answer must not depend
    // on its being there.
    environment.set("XDG_DATA_HOME", tree.filePath(QStringLiteral("data")));
    const ProfileLocation location = resolveProfileLocation(app);
    const QString perUser = tree.filePath(QStringLiteral("data/soruveka"));
    if (kind == CopyKind::Installed) {
        QCOMPARE(location.readFolders, (QStringList{perUser, app}));
        QCOMPARE(location.writePath, perUser + QStringLiteral("/Loto.dat"));
    } else {
        QCOMPARE(location.readFolders, QStringList{app});
        QCOMPARE(location.writePath, app + QStringLiteral("/Loto.dat"));
    }
}

void tst_ProfileLocation::perUserFolderFollowsTheEnvironment_data()
{
#ifdef Q_OS_WIN
    QSKIP("XDG_DATA_HOME and HOME are Unix's; perUserFolderIsTheRoamingAppData checks Windows");
#endif
    QTest::addColumn<QString>("dataHome");  // a null text: unset
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");

    // Null and empty are separate cases: a null text takes the variable out of the environment, an
    // empty one leaves it set to nothing. The rows expect both to fall back to HOME.
    const QString unset;
    QTest::newRow("XDG_DATA_HOME first") << QStringLiteral("/data") << QStringLiteral("/home/u") << QStringLiteral("/data/soruveka");
    QTest::newRow("XDG_DATA_HOME with a trailing separator")
        << QStringLiteral("/data/") << QStringLiteral("/home/u") << QStringLiteral("/data/soruveka");
    QTest::newRow("HOME when XDG_DATA_HOME is unset")
        << unset << QStringLiteral("/home/u") << QStringLiteral("/home/u/.local/share/soruveka");
    QTest::newRow("HOME when XDG_DATA_HOME is empty")
        << QStringLiteral("") << QStringLiteral("/home/u") << QStringLiteral("/home/u/.local/share/soruveka");
    QTest::newRow("a relative XDG_DATA_HOME counts as unset")
        << QStringLiteral("rel/data") << QStringLiteral("/home/u") << QStringLiteral("/home/u/.local/share/soruveka");
    QTest::newRow("XDG_DATA_HOME without HOME") << QStringLiteral("/data") << unset << QStringLiteral("/data/soruveka");
    // Joining / and .local/share must give a single leading slash; a doubled one is what the last
    // check of the test looks for.
    QTest::newRow("home in the root folder") << unset << QStringLiteral("/") << QStringLiteral("/.local/share/soruveka");
    QTest::newRow("no HOME: no folder") << unset << unset << QString();
    QTest::newRow("empty HOME: no folder") << unset << QStringLiteral("") << QString();
    QTest::newRow("relative HOME: no folder") << unset << QStringLiteral("home/u") << QString();
}

void tst_ProfileLocation::perUserFolderFollowsTheEnvironment()
{
    QFETCH(QString, dataHome);
    QFETCH(QString, home);
    QFETCH(QString, expected);
    EnvironmentScope environment;
    environment.set("XDG_DATA_HOME", dataHome);
    environment.set("HOME", home);
    QCOMPARE(perUserProfileFolder(), expected);
    QVERIFY(!perUserProfileFolder().startsWith(QStringLiteral("//")));
}

void tst_ProfileLocation::recognisesWindowsInstalls_data()
{
#ifndef Q_OS_WIN
    QSKIP("Program Files and the installer's marker are Windows'; recognisesInstallTrees checks Unix");
#endif
    QTest::addColumn<QString>("appFolder");  // PROGRAMS: Program Files, TREE: a temporary folder
    QTest::addColumn<bool>("marker");        // the installer's marker beside the executable
    QTest::addColumn<CopyKind>("kind");
    QTest::newRow("under Program Files") << QStringLiteral("PROGRAMS/soruveka") << false << CopyKind::Installed;
    QTest::newRow("deeper under Program Files") << QStringLiteral("PROGRAMS/Maker/soruveka") << false << CopyKind::Installed;
    QTest::newRow("Program Files in other case, backslashes")
        << QStringLiteral("programs\\SORUVEKA") << false << CopyKind::Installed;
    // The placeholder becomes something like C:/Program Files Extra/soruveka, which begins with
    // the same characters as Program Files. The match has to end at a separator, or this folder
    // would count as installed.
    QTest::newRow("a folder whose name begins like Program Files")
        << QStringLiteral("PROGRAMS Extra/soruveka") << false << CopyKind::Portable;
    QTest::newRow("anywhere else, with the marker") << QStringLiteral("TREE/tools/soruveka") << true << CopyKind::Installed;
    QTest::newRow("anywhere else, without it (the zip)") << QStringLiteral("TREE/tools/soruveka") << false << CopyKind::Portable;
}

void tst_ProfileLocation::recognisesWindowsInstalls()
{
    QFETCH(QString, appFolder);
    QFETCH(bool, marker);
    QFETCH(CopyKind, kind);
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    // Program Files itself is only named: the decision takes names alone, so no
    // folder is made there.
    const QString programs = QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles"));
    QVERIFY2(!programs.isEmpty(), "ProgramFiles is set in every Windows session");
    // Swaps the row's placeholder for a real folder. The lower-case one goes first, 8 being the
    // length of the word programs, and gets a lower-cased path; the replacements after it are
    // case-sensitive and pass it by. So programs\SORUVEKA may become c:/program files\SORUVEKA,
    // with both kinds of separator.
    QString app = appFolder;
    if (app.startsWith(QStringLiteral("programs"), Qt::CaseSensitive))
        app.replace(0, 8, programs.toLower());
    app.replace(QStringLiteral("PROGRAMS"), programs);
    app.replace(QStringLiteral("TREE"), tree.path());
    if (marker)
        QVERIFY(makeFile(QDir(app).filePath(QString::fromUtf16(kInstalledMarkerName))));
    QCOMPARE(copyKindOf(app), kind);
    QCOMPARE(copyKindOf(QDir::toNativeSeparators(app) + u'\\'), kind);
}

// Tries three states of the variable in turn: an absolute path, unset and relative. The system's
// own folder cannot be known beforehand, so the second answer is checked for its shape only and
// then serves as the expected text for the third.
void tst_ProfileLocation::perUserFolderIsTheRoamingAppData()
{
#ifndef Q_OS_WIN
    QSKIP("%APPDATA% is Windows'; perUserFolderFollowsTheEnvironment checks Unix");
#else
    EnvironmentScope environment;
    environment.set("APPDATA", QStringLiteral("C:\\Users\\u\\AppData\\Roaming"));
    QCOMPARE(perUserProfileFolder(), QStringLiteral("C:/Users/u/AppData/Roaming/soruveka"));
    // Without the variable the system's own roaming folder is asked.
    environment.set("APPDATA", QString());
    const QString known = perUserProfileFolder();
    QVERIFY2(known.endsWith(QStringLiteral("/soruveka")) && QDir::isAbsolutePath(known), qPrintable(known));
    // A relative value is no folder of the user's.
    environment.set("APPDATA", QStringLiteral("rel\\data"));
    QCOMPARE(perUserProfileFolder(), known);
#endif
}

// Qt's own application-data paths contain the organisation and application names; this folder must
// not, or the profile would no longer be found once either name changed. The setters are static,
// so they work without an application object.
void tst_ProfileLocation::perUserFolderIgnoresApplicationName()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    EnvironmentScope environment;
    environment.set(kDataHomeVariable, home.path());
    const QString expected = home.filePath(QStringLiteral("soruveka"));
    QCOMPARE(perUserProfileFolder(), expected);
    QCoreApplication::setOrganizationName(QStringLiteral("SomeMaker"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_something"));
    QCOMPARE(perUserProfileFolder(), expected);
    // The names are process-wide, so they are cleared for the tests that follow.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QString());
}

void tst_ProfileLocation::resolvingWritesNothing_data()
{
    QTest::addColumn<CopyKind>("kind");
    QTest::newRow("portable copy") << CopyKind::Portable;
    QTest::newRow("installed copy") << CopyKind::Installed;
}

void tst_ProfileLocation::resolvingWritesNothing()
{
    // Neither the program's folder nor the per-user folder changes, not even for a
    // moment: the location is decided without trying to write anywhere.
    QFETCH(CopyKind, kind);
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    const QString bin = tree.filePath(QStringLiteral("bin"));
    QVERIFY(QDir(tree.path()).mkdir(QStringLiteral("bin")));
#ifdef Q_OS_WIN
    if (kind == CopyKind::Installed)
        QVERIFY(makeFile(QDir(bin).filePath(QString::fromUtf16(kInstalledMarkerName))));
#else
    if (kind == CopyKind::Installed)
        QVERIFY(makeFile(tree.filePath(QStringLiteral("share/applications/") + QString::fromUtf16(kDesktopEntryFileName))));
#endif
    QVERIFY(makeFile(bin + QStringLiteral("/soruveka")));
    // Both calls come after the last makeFile, because adding an entry changes the modification
    // time of its folder; the snapshots then follow at once.
    QVERIFY(dateBack(bin));
    QVERIFY(dateBack(tree.path()));
    const FolderState binBefore = stateOf(bin);
    const FolderState treeBefore = stateOf(tree.path());

    EnvironmentScope environment;
    environment.set(kDataHomeVariable, tree.filePath(QStringLiteral("data")));
    const ProfileLocation location = resolveProfileLocation(bin);
    QCOMPARE(copyKindOf(bin), kind);
    QVERIFY(!location.writePath.isEmpty());

    // The entries show anything left behind. The folder's modification time also shows a file that
    // was made and removed again, since both steps update it while the listing ends up the same.
    QCOMPARE(stateOf(bin).entries, binBefore.entries);
    QCOMPARE(stateOf(bin).mtimeNs, binBefore.mtimeNs);
    QCOMPARE(stateOf(tree.path()).entries, treeBefore.entries);  // no per-user folder yet either
    QCOMPARE(stateOf(tree.path()).mtimeNs, treeBefore.mtimeNs);
}

// The .moc file included below carries the meta-object code that moc generates for a Q_OBJECT
// class defined in a .cpp file; leaving it out breaks the link.
QTEST_APPLESS_MAIN(tst_ProfileLocation)
#include "tst_profilelocation.moc"
