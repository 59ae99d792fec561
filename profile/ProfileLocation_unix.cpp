// Where an installed copy is recognised and where per-user data lives, on Unix.
#include "profile/ProfileLocation.h"

#include "base/AppId.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace {

// The folders of an install tree that hold programs.
constexpr QStringView kBinFolderNames[] = {u"bin", u"games"};

// An environment variable that holds an absolute path; XDG treats a relative one as unset.
QString absolutePathFrom(const char* variable)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.startsWith(u'/'))
        return QString();
    return QDir::cleanPath(value);
}

// The per-user data folder, or an empty text when the environment names none.
QString perUserDataFolder()
{
    // QStandardPaths puts "/" in place of a missing HOME, which would give
    // "//.local/share" and a profile nobody looks for.
    const QString dataHome = absolutePathFrom("XDG_DATA_HOME");
    if (!dataHome.isEmpty())
        return dataHome;
    const QString home = absolutePathFrom("HOME");
    if (home.isEmpty())
        return QString();
    return QDir::cleanPath(home + QStringLiteral("/.local/share"));
}

}  // namespace

QString perUserFolderVariable()
{
    return QStringLiteral("HOME");
}

CopyKind copyKindOf(const QString& appFolder)
{
    const QFileInfo folder(QDir::cleanPath(appFolder));
    const QString name = folder.fileName();
    if (std::find(std::begin(kBinFolderNames), std::end(kBinFolderNames), name) == std::end(kBinFolderNames))
        return CopyKind::Portable;
    const QString entry = QDir(folder.filePath())
                              .filePath(QStringLiteral("../share/applications/") + QString::fromUtf16(kDesktopEntryFileName));
    return QFileInfo(QDir::cleanPath(entry)).isFile() ? CopyKind::Installed : CopyKind::Portable;
}

QString perUserProfileFolder()
{
    const QString base = perUserDataFolder();
    if (base.isEmpty())
        return QString();
    return QDir(base).filePath(QString::fromUtf16(kPerUserFolderName));
}
