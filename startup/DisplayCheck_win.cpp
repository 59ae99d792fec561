#include "startup/DisplayCheck.h"

namespace {

// Qt on Windows fails to start its window platform only when qwindows.dll is
// missing or cannot be loaded (a copy taken out of its folder without it).
constexpr char16_t kMissingMessage[] =
    u"ぽるかなを起動できません。ウィンドウを表示するための Qt のプラットフォーム プラグイン"
    u"（platforms\\qwindows.dll）を読み込めませんでした。プログラムのフォルダーをそのまま"
    u"コピーしたか、インストールし直してください。\n"
    u"Soruveka cannot start: the Qt platform plugin that shows its windows (platforms\\qwindows.dll) "
    u"could not be loaded. Copy the program's whole folder, or install it again.\n";

}  // namespace

// Every desktop session of Windows has its display; -platform and QT_QPA_PLATFORM
// are left to Qt, which names a platform it does not know itself.
DisplayCheck::DisplayCheck(const QString& platform, const QString& display, const QProcessEnvironment& environment)
{
    Q_UNUSED(platform);
    Q_UNUSED(display);
    Q_UNUSED(environment);
    m_result = Result::Reachable;
}

DisplayCheck::~DisplayCheck() = default;

QString DisplayCheck::missingMessage()
{
    return QString::fromUtf16(kMissingMessage);
}
