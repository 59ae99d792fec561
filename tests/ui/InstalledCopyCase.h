#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

// An installed copy whose per-user profile folder cannot be made, set up the way this
// platform installs the program and names that folder (InstalledCopyCase_unix.cpp /
// InstalledCopyCase_win.cpp): a Unix install tree beside its desktop entry with
// XDG_DATA_HOME and HOME, or a Windows folder with the installer's marker and %APPDATA%.
//
// Every path below may begin with kTestFolder, which stands for the test's own
// temporary folder; any other path is taken as it is.
struct InstalledCopyCase {
    static constexpr char16_t kTestFolder[] = u"{test}";

    const char* name = "";
    QStringList files;        // empty files made first: the marks of an install, and obstacles
    QStringList absent;       // paths the case relies on not being there
    QString appFolder;        // the installed program's folder
    QList<QPair<QByteArray, QString>> environment;  // a null value removes the variable
    QString profile;          // the Loto.dat the box names; empty when there is none to name
    QString failedAt;         // what the reason names before the system's text: a folder, or a variable
    QStringList systemTexts;  // the system's text that follows, as any of these
};
Q_DECLARE_METATYPE(InstalledCopyCase)

// This platform's cases.
QList<InstalledCopyCase> installedCopyCases();
