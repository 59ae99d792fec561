#pragma once

#include "profile/SaveFailure.h"

#include <QByteArray>
#include <QString>

// The parts of saving the profile that differ between platforms: replacing a file
// atomically and making a folder. One implementation is built per platform
// (FileReplace_unix.cpp, FileReplace_win.cpp).
namespace FileReplace {

struct Outcome {
    SaveFailure failure = SaveFailure::None;  // None on success; never one of the store's own refusals
    int systemError = 0;  // the platform's code of the failing call (errno, a Win32 error); 0 when none
    QString systemText;   // the system's own words for that code; empty on success
    QString folder;       // createFolders: the folder that could not be made (native separators)

    bool ok() const { return failure == SaveFailure::None; }
};

// Replaces the file `path` by one holding exactly `bytes`, so that the path holds the
// old file whole or the new one whole at every moment, a failure or a kill included:
// - a symbolic link (or a Windows link) is followed, and its target is replaced;
// - a file this user may not write is not replaced: that is FileNotWritable, even
//   where the folder would allow replacing it (as root, who may write any file, it is
//   replaced);
// - the new file keeps the old one's permissions (mode bits), or gets the platform's
//   default for a new file; its contents and the folder entry are on the disk before
//   success is reported;
// - a temporary file beside the target, named after it (`Loto.dat.saving-XXXXXX`),
//   holds the new bytes until it is renamed; on failure it is removed. After a
//   success, such files left behind by saves that were killed are removed too: only
//   this user's own plain files of exactly that name pattern in the same folder,
//   nothing else (a user's `Loto.dat.backup` is not of it).
Outcome replaceFile(const QString& path, const QByteArray& bytes);

// Makes `folder` and any missing parents, each private to this user. On failure
// `folder` of the outcome names the one that could not be made.
Outcome createFolders(const QString& folder);

// The file a save through `path` replaces: `path` itself, or the file its chain of
// symbolic links ends at.
QString finalTarget(const QString& path);

// The temporary file's name: the target's, this infix, and kTemporarySuffixLength
// random letters or digits (ASCII).
inline constexpr char16_t kTemporaryInfix[] = u".saving-";
inline constexpr int kTemporarySuffixLength = 6;

// Whether `name` is one that replaceFile gives the temporary file for `fileName`.
bool isTemporaryName(const QString& name, const QString& fileName);

}  // namespace FileReplace
