#pragma once

#include <QString>
#include <QStringList>

inline constexpr char16_t kProfileFileName[] = u"Loto.dat";

// Name of the per-user folder, under the per-user data folder ($XDG_DATA_HOME, else
// ~/.local/share; %APPDATA% on Windows). Fixed here rather than taken from the
// application name, so the location is the same with or without a QCoreApplication
// and whatever name a test program runs under.
inline constexpr char16_t kPerUserFolderName[] = u"soruveka";

// The file that the Windows installer leaves beside the program it installed, so
// that a copy installed outside Program Files is recognised as installed too.
inline constexpr char16_t kInstalledMarkerName[] = u"installed.marker";

// The folder that the App_Path `appPath` names, as a path for QDir and QFileInfo.
// App_Path is "" for the Unix root and "C:" for a drive's root: both name their
// folder only with the separator put back ("C:" alone is the current folder of drive C).
QString appFolderPath(const QString& appPath);

// How the running copy of the program came to its folder.
enum class CopyKind {
    Portable,   // anywhere else: a build, or the executable copied to any folder
    Installed,  // put into an install tree by `cmake --install` or the package; on
                // Windows by the installer (under Program Files, or with its marker)
};

// Where the profile is read from and written to.
struct ProfileLocation {
    // Whether a save may create the folder of `writePath` (and its parents).
    enum class Folder {
        Existing,       // the program's own folder: never created
        CreatedOnSave,  // the per-user folder: made by the first save, not before
    };

    QStringList readFolders;  // tried in order; the first holding a Loto.dat wins
    QString writePath;        // the file a save replaces; empty when there is none (no home folder)
    Folder folder = Folder::Existing;
};

// Whether the folder `appFolder` is where an install put the program. On Unix: the
// `bin` (or `games`) folder of an install tree whose `share/applications` holds the
// program's desktop entry. On Windows: a folder under Program Files, or one holding
// the installer's marker. Decided by names alone: whether the folder can be written
// says nothing (root can write /usr/bin, an administrator Program Files), and
// nothing is created to find out. (ProfileLocation_unix.cpp / _win.cpp)
CopyKind copyKindOf(const QString& appFolder);

// The per-user profile folder, kPerUserFolderName under $XDG_DATA_HOME when it is an
// absolute path, else under $HOME/.local/share; on Windows under %APPDATA% (the
// roaming application data). Empty when the environment names no such folder.
QString perUserProfileFolder();
// The environment variable that names the folder perUserProfileFolder() lies under
// ("HOME", or "APPDATA" on Windows), for a message when there is none.
QString perUserFolderVariable();

// Decides the location for the application folder `appPath` from the given facts:
// - a portable copy keeps the profile beside the executable, read and written there alone;
// - an installed copy saves to `perUserFolder`/Loto.dat, and loads that file if it is
//   there, else a Loto.dat shipped beside the executable; without a per-user folder it
//   reads the shipped file and has nowhere to save.
ProfileLocation resolveProfileLocation(const QString& appPath, CopyKind kind, const QString& perUserFolder);

// Decides the location for the application folder `appPath`. Creates nothing and
// writes nothing.
ProfileLocation resolveProfileLocation(const QString& appPath);
