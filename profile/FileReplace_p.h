#pragma once

#include "profile/FileReplace.h"

#include <QString>

// What each platform does for FileReplace.cpp, which holds the public functions once:
// FileReplace_unix.cpp and FileReplace_win.cpp.
namespace FileReplace::Platform {

struct Placed {
    Outcome outcome;
    bool placed = false;  // the new file took the target's place (also when `outcome` then failed)
};

// Puts a file holding exactly `bytes` in the place of `target` (the end of any link
// chain), as replaceFile() promises: through a temporary file beside it, with the
// contents and the folder entry on the disk before success.
Placed placeFile(const QString& target, const QByteArray& bytes);

// Whether `path` is a plain file of this user's own: no link, folder or another
// user's file, nothing the user made read-only. Only such a file is removed as a
// save's leftover; removeFile() passes over what it cannot remove.
bool isOwnPlainFile(const QString& path);
void removeFile(const QString& path);

// Where the walk of createFolders() starts in a clean path with '/' separators: past
// the root ("/"), the drive ("C:/") or the share ("//server/share/").
qsizetype rootLength(const QString& clean);

// The folder `step`: there already as a folder, or made now, private to this user;
// otherwise the failure, naming `step`.
Outcome makeFolder(const QString& step);

}  // namespace FileReplace::Platform
