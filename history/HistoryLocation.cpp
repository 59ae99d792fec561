/*
 * Takes the folder from the path the profile would be written to, and carries over whether that
 * folder is still to be made.
 */
#include "history/HistoryLocation.h"

#include "profile/ProfileLocation.h"

#include <QDir>
#include <QFileInfo>

HistoryLocation HistoryLocation::resolve(const QString& appPath)
{
    const ProfileLocation profile = resolveProfileLocation(appPath);
    // With the empty filePath the store reads as empty and refuses writes.
    if (profile.writePath.isEmpty())
        return HistoryLocation{};
    const QString folder = QFileInfo(profile.writePath).path();
    return HistoryLocation{QDir(folder).filePath(QString::fromUtf16(kHistoryFileName)),
                           profile.folder == ProfileLocation::Folder::CreatedOnSave ? Folder::CreatedOnWrite
                                                                                     : Folder::Existing};
}
