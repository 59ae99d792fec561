#pragma once

#include <QString>
#include <QStringList>

inline constexpr char16_t kProfileFileName[] = u"Loto.dat";

// Where the profile is read from and written to.
struct ProfileLocation {
    QStringList readFolders;  // tried in order; the first holding a Loto.dat wins
    QString writePath;        // the file a save replaces
};

// Decides the location for the application folder `appPath`.
ProfileLocation ResolveProfileLocation(const QString& appPath);
