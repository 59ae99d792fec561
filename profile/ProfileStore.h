#pragma once

#include "profile/ProfileTexts.h"

#include <QString>

struct ModMain;

// App_Path from the folder the platform reports: never ends in a separator;
// the root folder gives "" on Unix and "C:" for "C:\" on Windows.
QString appPathFromFolder(const QString& folder);

// The path of `fileName` in the folder `appPath` (an App_Path), with the platform's separator.
QString appFilePath(const QString& appPath, const QString& fileName);

// The plain, non-hidden file `Loto.dat` (exact case) in `folder`, or an empty text.
QString findProfileFile(const QString& folder);

// Reads the profile file of `path`: first line only, bounded; empty texts for what is missing.
ProfileTexts readProfileFile(const QString& path);

struct SaveResult {
    bool ok = false;
    QString path;    // the file that was (or was to be) written; empty when there was none to name
    QString reason;  // the system's reason when !ok; led by the folder when a folder could not be created
    int systemError = 0;  // errno of the failing call, 0 if unknown
};

// Writes the profile file atomically: on failure the old file stays whole. A file
// replaced keeps its mode bits exactly; a new one gets 0666 less the umask. A line
// that the reader would not read whole is not written (EFBIG).
SaveResult writeProfileFile(const QString& path, const ProfileTexts& values);

// Creates `folder` and any missing parents (mode 0700, as for per-user data). On failure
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
