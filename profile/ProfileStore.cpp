#include "profile/ProfileStore.h"

#include "profile/FileReplace.h"
#include "profile/ModMain.h"
#include "profile/ProfileFormat.h"
#include "profile/ProfileLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

bool isSeparator(QChar c)
{
    // On Unix a backslash is an ordinary character of a file name.
    return c == u'/' || (QDir::separator() == u'\\' && c == u'\\');
}

}  // namespace

QString appPathFromFolder(const QString& folder)
{
    QString path = folder;
    while (!path.isEmpty() && isSeparator(path.back()))
        path.chop(1);
    // As the system writes paths: "C:\Users\u\soruveka" on Windows.
    return QDir::toNativeSeparators(path);
}

QString appFilePath(const QString& appPath, const QString& fileName)
{
    return QDir::toNativeSeparators(QDir(appFolderPath(appPath)).filePath(fileName));
}

QString findProfileFile(const QString& folder)
{
    const QString name = QString::fromUtf16(kProfileFileName);
    // The listing, not a bare existence check, keeps the match case-sensitive on
    // file systems that are not; without QDir::Hidden and QDir::System it yields
    // plain, visible files only.
    const QDir dir(folder);
    const QStringList found = dir.entryList(QStringList{name}, QDir::Files | QDir::CaseSensitive);
    if (!found.contains(name, Qt::CaseSensitive))
        return QString();
    // The filter lets through a symbolic link to a FIFO or a device; opening a
    // FIFO without a writer would block start-up for ever.
    const QString path = dir.filePath(name);
    if (!QFileInfo(path).isFile())
        return QString();
    return path;
}

ProfileFormat::ParseResult parseProfileFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ProfileFormat::ParseResult{};
    return ProfileFormat::parse(file.read(ProfileFormat::kReadBytes));
}

ProfileTexts readProfileFile(const QString& path)
{
    return parseProfileFile(path).values;
}

namespace {

SaveResult failed(const QString& path, const FileReplace::Outcome& outcome)
{
    QString reason = outcome.systemText;
    if (!outcome.folder.isEmpty())
        reason = outcome.folder + QStringLiteral(": ") + reason;
    return SaveResult{false, path, reason, outcome.systemError, outcome.failure, {}, {}};
}

SaveResult refused(const QString& path, SaveFailure failure)
{
    return SaveResult{false, path, QString(), 0, failure, {}, {}};
}

// What a save through `path` would lose of the plain file it replaces, as the failure
// that keeps it: a first line too long to read whole, or values holding bytes that are
// no characters. FIFOs and devices are not opened: reading one could wait for ever.
SaveFailure lossOfReplacing(const QString& path)
{
    const QString target = FileReplace::finalTarget(path);
    if (!QFileInfo(target).isFile())
        return SaveFailure::None;
    const ProfileFormat::ParseResult held = parseProfileFile(target);
    if (held.line == ProfileFormat::LineRead::Cut)
        return SaveFailure::FileNotReadWhole;
    if (held.decoding == ProfileFormat::Decoding::Replaced)
        return SaveFailure::FileNotReadExactly;
    return SaveFailure::None;
}

}  // namespace

SaveResult writeProfileFile(const QString& path, const ProfileTexts& values)
{
    // The file first: what it holds beyond the bound, or in bytes that were no
    // characters, is lost to any save over it, whatever the values; the user is told
    // before the values' own faults.
    if (const SaveFailure loss = lossOfReplacing(path); loss != SaveFailure::None)
        return refused(path, loss);
    if (const std::optional<ProfileFormat::Unwritable> unwritable = ProfileFormat::findUnwritable(values)) {
        SaveResult result = refused(path, SaveFailure::ValueNotWritable);
        result.unwritable = *unwritable;
        result.value = values[static_cast<std::size_t>(unwritable->field)];
        return result;
    }
    const QByteArray line = ProfileFormat::format(values);
    // A line longer than the reader's bound would not read back whole: only values
    // from a hand-made file, lengthened in the window, come to that.
    if (line.size() > ProfileFormat::kMaxLineBytes)
        return refused(path, SaveFailure::ValuesTooLong);
    const FileReplace::Outcome outcome = FileReplace::replaceFile(path, line);
    if (!outcome.ok())
        return failed(path, outcome);
    return SaveResult{true, path, QString(), 0, SaveFailure::None, {}, {}};
}

SaveResult createProfileFolder(const QString& folder)
{
    const FileReplace::Outcome outcome = FileReplace::createFolders(folder);
    if (!outcome.ok())
        return failed(QString(), outcome);
    return SaveResult{true, QString(), QString(), 0, SaveFailure::None, {}, {}};
}

void LoadProfile(ModMain& m)
{
    m.File_Data = ProfileTexts{};
    for (const QString& folder : resolveProfileLocation(m.App_Path).readFolders) {
        const QString path = findProfileFile(folder);
        if (!path.isEmpty()) {
            m.File_Data = readProfileFile(path);
            break;
        }
    }
    m.Prof_Data = m.File_Data;
}

void ApplyProfile(ModMain& m, const ProfileTexts& values)
{
    m.Prof_Data = values;
}

namespace {

SaveResult saveTo(const ProfileLocation& location, const ProfileTexts& values)
{
    if (location.writePath.isEmpty()) {
        // An installed copy whose user has no home folder: there is nowhere to save,
        // and the program's own folder is no place for a profile.
        return SaveResult{false, QString(), perUserFolderVariable() + QStringLiteral(": ") + qt_error_string(ENOENT), ENOENT,
                          SaveFailure::NoFolderToSaveIn, {}, {}};
    }
    if (location.folder == ProfileLocation::Folder::CreatedOnSave) {
        SaveResult made = createProfileFolder(QFileInfo(location.writePath).path());
        if (!made.ok) {
            made.path = location.writePath;
            return made;
        }
    }
    return writeProfileFile(location.writePath, values);
}

}  // namespace

SaveResult SaveProfile(ModMain& m, const ProfileTexts& values)
{
    const SaveResult result = saveTo(resolveProfileLocation(m.App_Path), values);
    // The working values change even when the file could not be written.
    ApplyProfile(m, values);
    return result;
}
