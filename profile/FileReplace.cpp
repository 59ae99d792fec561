/*
 * Resolves the file a save really replaces and recognises the names of its temporary files.
 */
#include "profile/FileReplace.h"

#include <QFileInfo>

namespace FileReplace {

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
