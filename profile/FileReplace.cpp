#include "profile/FileReplace.h"

#include "profile/FileReplace_p.h"

#include <QDir>
#include <QFileInfo>

namespace FileReplace {

namespace {

// Removes the temporary files that saves killed before their rename left beside the
// target: this user's own plain files of the temporary name pattern, in that folder
// alone. Links, folders and other users' files are left alone, and so is anything
// that cannot be removed.
void removeLeftovers(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    const QString pattern = fileName + QString::fromUtf16(kTemporaryInfix) + QString(kTemporarySuffixLength, u'?');
    const QStringList names = dir.entryList(QStringList{pattern}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (isTemporaryName(name, fileName) && Platform::isOwnPlainFile(path))
            Platform::removeFile(path);
    }
}

}  // namespace

Outcome replaceFile(const QString& path, const QByteArray& bytes)
{
    const QString target = finalTarget(path);
    const Platform::Placed placed = Platform::placeFile(target, bytes);
    if (placed.placed) {
        const QFileInfo info(target);
        removeLeftovers(info.path(), info.fileName());
    }
    return placed.outcome;
}

Outcome createFolders(const QString& folder)
{
    // Each missing folder on the way is made in turn, so that a failure names the
    // one that could not be made, with the system's reason.
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    qsizetype from = Platform::rootLength(clean);
    for (;;) {
        const qsizetype slash = from > clean.size() ? -1 : clean.indexOf(u'/', from);
        const QString step = slash < 0 ? clean : clean.first(slash);
        from = slash + 1;
        if (Outcome made = Platform::makeFolder(step); !made.ok())
            return made;
        if (slash < 0)
            return Outcome{};
    }
}

QString finalTarget(const QString& path)
{
    // As many links as the system itself follows before it gives up.
    constexpr int kMaxLinks = 40;
    QFileInfo info(path);
    for (int i = 0; i < kMaxLinks && info.isSymLink(); ++i)
        info.setFile(info.symLinkTarget());
    // A loop or a chain of over 40 links ends here without an error, giving the link reached last.
    return info.filePath();
}

bool isTemporaryName(const QString& name, const QString& fileName)
{
    const QStringView infix(kTemporaryInfix);
    const qsizetype prefix = fileName.size() + infix.size();
    // For "Loto.dat" the length must be 8 + 8 + 6 = 22; checking it first keeps both slices in
    // range.
    if (name.size() != prefix + kTemporarySuffixLength || !name.startsWith(fileName)
        || QStringView(name).sliced(fileName.size(), infix.size()) != infix)
        return false;
    for (const QChar c : QStringView(name).sliced(prefix)) {
        const char16_t u = c.unicode();
        const bool letterOrDigit = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!letterOrDigit)
            return false;
    }
    return true;
}

}  // namespace FileReplace
