#include "tables/Maxims.h"

#include <array>
#include <cmath>

namespace {

// Each entry is the whole text of one box; "\r\n" is the box's line break and the
// spaces are ideographic spaces (U+3000), leading ones included.
constexpr std::array<const char16_t*, kMaximCount> kMaxims = {
    u"\u3000当たるも八卦！\r\n\r\n当たらぬのも八卦！\r\n",
    u"\u3000\u3000この世に懸賞ある限り\r\n\r\nやめられまへんなあ\uFF5E\u3000これは\r\n",
    u"今日のあんたはついとるでー",
    u"戌の刻に買うべし",
    u"\u3000左手に扇子を！\r\n\r\n\u3000右手にペンを持ち\r\n\r\nひらめく数字を書くべし",
    u"迷い\u3000\u3000\u3000それは正常\r\n\r\n"
    u"ひらめき\u3000それは幸運\r\n\r\n"
    u"イメージ\u3000それは確信\r\n\r\n"
    u"\u3000\u3000鼓動の高鳴り\r\n\r\n"
    u"\u3000\u3000それは祈り・・・",
    u"隣の芝生を気にするな！",
    u"\u3000おめでとうございます\r\n\r\n今日はラッキーデーです",
    u"\u3000\u3000\u3000\u3000設定で\r\n\r\nおもみを付けて再トライ",
    u"\u3000\u3000南の大地に幸運あり\r\n\r\n黄色いハンカチを持って行け",
};

}  // namespace

QString maximText(int n)
{
    if (n < 1 || n > kMaximCount)
        return QString();
    return QString::fromUtf16(kMaxims[static_cast<std::size_t>(n - 1)]);
}

QString maximTitle()
{
    return QStringLiteral(u"今回の格言");
}

int maximNumberFor(float r)
{
    // In double precision 10*r + 1 stays below 11 for every float r < 1.
    return static_cast<int>(std::floor(10.0 * static_cast<double>(r) + 1.0));
}
