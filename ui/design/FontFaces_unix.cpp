/*
 * Font fallback lists for Unix builds, best first; each leads with one IPA face under both its
 * Latin and its Japanese name, as systems may list either.
 */
#include "ui/design/FontFaces.h"

QStringList gothicStandIns()
{
    return {QStringLiteral(u"IPAPGothic"), QStringLiteral(u"IPA Pゴシック"), QStringLiteral(u"IPAGothic"),
            QStringLiteral(u"Noto Sans CJK JP"), QStringLiteral(u"VL PGothic"), QStringLiteral(u"TakaoPGothic"),
            QStringLiteral(u"Droid Sans Fallback")};
}

QStringList fixedPitchGothicFaces()
{
    return {QStringLiteral(u"IPAGothic"), QStringLiteral(u"IPAゴシック"), QStringLiteral(u"Noto Sans Mono CJK JP"),
            QStringLiteral(u"VL Gothic"), QStringLiteral(u"TakaoGothic")};
}
