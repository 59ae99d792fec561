#include "profile/SaveFailureText.h"

#include <QDir>
#include <array>
#include <cerrno>

namespace {

struct Cause {
    int systemError;
    const char16_t* text;
};

// A quota counts as a full disk: to the user both mean there is no room left.
// ENOTDIR means that a file stands where a folder of the path should be, so the
// folder is missing as well.
constexpr std::array<Cause, 8> kCauses{{
    {ENOSPC, u"ディスクの空き容量が足りません。"},
    {EDQUOT, u"ディスクの空き容量が足りません。"},
    {EACCES, u"保存先のフォルダーに書き込む権限がありません。"},
    {EPERM, u"保存先のフォルダーに書き込む権限がありません。"},
    {EROFS, u"保存先は読み取り専用のファイルシステムです。"},
    {ENOENT, u"保存先のフォルダーがありません。"},
    {ENOTDIR, u"保存先のフォルダーがありません。"},
    {EISDIR, u"保存するファイルと同じ名前のフォルダーがあります。"},
}};

constexpr char16_t kHeading[] = u"プロフィールを保存できませんでした。";
constexpr char16_t kStillApplied[] = u"入力した値はこのまま次の抽選に使われます。";
constexpr char16_t kLineBreak[] = u"\r\n";

}  // namespace

QString saveFailureCause(int systemError)
{
    if (systemError == 0)
        return QString();
    for (const Cause& cause : kCauses) {
        if (cause.systemError == systemError)
            return QString::fromUtf16(cause.text);
    }
    return QString();
}

QString saveFailureText(const SaveResult& result)
{
    const QString lineBreak = QString::fromUtf16(kLineBreak);
    const QString cause = saveFailureCause(result.systemError);
    QString reason = cause;
    if (!result.reason.isEmpty())
        reason += cause.isEmpty() ? result.reason : u'（' + result.reason + u'）';

    QString text = QString::fromUtf16(kHeading) + lineBreak;
    if (!result.path.isEmpty())
        text += lineBreak + QDir::toNativeSeparators(result.path);
    if (!reason.isEmpty())
        text += lineBreak + reason;
    text += lineBreak + lineBreak + QString::fromUtf16(kStillApplied);
    return text;
}
