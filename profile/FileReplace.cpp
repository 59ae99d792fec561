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
    return info.filePath();
}

bool isTemporaryName(const QString& name, const QString& fileName)
{
    if (name.size() != fileName.size() + 1 + kTemporarySuffixLength || !name.startsWith(fileName)
        || name.at(fileName.size()) != u'.')
        return false;
    for (const QChar c : QStringView(name).sliced(fileName.size() + 1)) {
        const char16_t u = c.unicode();
        const bool letterOrDigit = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!letterOrDigit)
            return false;
    }
    return true;
}

}  // namespace FileReplace
