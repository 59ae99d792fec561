#pragma once

#include <QString>
#include <QStringList>

inline constexpr char16_t kProfileFileName[] = u"Loto.dat";

// Name of the per-user folder, under the platform's per-user data folder
// (~/.local/share on Linux, %LOCALAPPDATA% on Windows). Fixed here rather than
// taken from the application name, so the location is the same with or
// without a QCoreApplication and whatever name a test program runs under.
inline constexpr char16_t kPerUserFolderName[] = u"soruveka";

// The folder that the App_Path `appPath` names, as a path for QDir and QFileInfo.
// App_Path is "" for the Unix root and "C:" for a drive's root: both name their
// folder only with the separator put back ("C:" alone is the current folder of drive C).
QString appFolderPath(const QString& appPath);

// Where the profile is read from and written to.
struct ProfileLocation {
    QStringList readFolders;  // tried in order; the first holding a Loto.dat wins
    QString writePath;        // the file a save replaces; its folder may not exist yet
};

// Whether the user can create files in a folder.
enum class FolderAccess {
    Writable,
    NotWritable,  // an existing folder that refuses new files: an installed copy
    NoFolder,     // no folder by that name (missing, or another kind of file)
};

// Tries to create a file in `folder` (and removes it again). Permission bits
// are not looked at: they do not tell about read-only mounts, ACLs or root.
// Only a refused right to write (or a read-only file system) gives NotWritable;
// a full or failing folder counts as Writable, so its saves fail visibly.
FolderAccess probeFolderAccess(const QString& folder);

// The per-user profile folder: the platform's per-user data folder plus
// kPerUserFolderName; empty when the platform has none (no home folder).
QString perUserProfileFolder();

// Decides the location for the application folder `appPath` from the given facts:
// - a writable application folder keeps the profile beside the executable
//   (the portable copy), read and written there alone;
// - an existing folder that cannot be written (an installed copy) saves to
//   `perUserFolder`/Loto.dat, and loads that file if it is there, else a
//   Loto.dat shipped beside the executable;
// - without a per-user folder, or when the application folder is no folder at
//   all, the application folder is used alone (and a save there fails).
ProfileLocation resolveProfileLocation(const QString& appPath, FolderAccess access, const QString& perUserFolder);

// Decides the location for the application folder `appPath`, probing the folder.
// When it redirects to the per-user folder it also creates that folder (and its
// parents) if missing, so that a save there can succeed; a failure to create it
// is left to the save to meet. The portable case creates nothing.
ProfileLocation resolveProfileLocation(const QString& appPath);
