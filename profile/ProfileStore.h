#pragma once

#include "profile/ProfileFormat.h"
#include "profile/ProfileTexts.h"
#include "profile/SaveFailure.h"

#include <QString>

struct ModMain;

// App_Path from the folder the platform reports: never ends in a separator, and
// uses the platform's separator ("C:\Users\u\soruveka" on Windows, whichever the
// folder was given with); the root folder gives "" on Unix and "C:" for "C:\" on Windows.
QString appPathFromFolder(const QString& folder);

// The path of `fileName` in the folder `appPath` (an App_Path), with the platform's separator.
QString appFilePath(const QString& appPath, const QString& fileName);

// The plain, non-hidden file `Loto.dat` (exact case) in `folder`, or an empty text.
QString findProfileFile(const QString& folder);

// Reads the profile file of `path`: first line only, bounded; empty texts for what is missing.
ProfileTexts readProfileFile(const QString& path);
// The same, with how the line was read (whole or cut at the bound, and its encoding).
// A file that cannot be opened gives eight empty texts, read whole.
ProfileFormat::ParseResult parseProfileFile(const QString& path);

struct SaveResult {
    bool ok = false;
    QString path;    // the file that was (or was to be) written; empty when there was none to name
    QString reason;  // the system's own text when it refused; led by the folder when a folder could not
                     // be created; empty for the store's own refusals
    int systemError = 0;  // the platform's code of the failing call (errno, a Win32 error), 0 if none
    SaveFailure failure = SaveFailure::None;
    // ValueNotWritable: which value holds what the file cannot carry, and that value.
    ProfileFormat::Unwritable unwritable;
    QString value;
};

// Writes the profile file atomically (FileReplace): on failure the old file stays whole.
// Writes nothing, and says why, when (checked in this order)
// - the file there has a first line too long to have been read whole (FileNotReadWhole):
//   writing over it would lose what start-up could not read. Once the user has moved
//   that file away (or shortened it) the save goes ahead;
// - the file's values hold bytes that are no characters of its encoding, for which
//   U+FFFD stands (FileNotReadExactly): the save would lose them, so likewise;
// - a value holds a character the file cannot carry (ValueNotWritable),
// - the line would be longer than the reader reads back whole (ValuesTooLong).
SaveResult writeProfileFile(const QString& path, const ProfileTexts& values);

// Creates `folder` and any missing parents (private to the user). On failure
// `reason` names the folder that could not be created and says why.
SaveResult createProfileFolder(const QString& folder);

// Fills File_Data from the profile file (or empty texts), then copies it into Prof_Data.
void LoadProfile(ModMain& m);
// Prof_Data := values.
void ApplyProfile(ModMain& m, const ProfileTexts& values);
// Writes the file, then sets Prof_Data whatever the outcome; reports the outcome.
// An installed copy's per-user folder is created here, at its first save.
// The caller lets pending window events through first.
SaveResult SaveProfile(ModMain& m, const ProfileTexts& values);
