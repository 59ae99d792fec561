#include "profile/ProfileLocation.h"

#include <QDir>

// The portable case: the profile lives beside the executable.
ProfileLocation ResolveProfileLocation(const QString& appPath)
{
    const QString folder = appPath.isEmpty() ? QStringLiteral("/") : appPath;
    return ProfileLocation{QStringList{folder}, QDir(folder).filePath(QString::fromUtf16(kProfileFileName))};
}
