#include "ui/design/FontFaces.h"

// A Japanese Windows has "ＭＳ Ｐゴシック" itself (the localised name of MS PGothic,
// which other editions list under its English name when the Japanese supplemental
// fonts are installed). Yu Gothic UI comes with every Windows 10 and 11, Meiryo
// with Windows Vista to 8 and the supplemental fonts. The free faces at the end are
// the ones a Linux machine has, which Wine and users who installed them can offer.

QStringList gothicStandIns()
{
    return {QStringLiteral(u"MS PGothic"), QStringLiteral(u"Yu Gothic UI"), QStringLiteral(u"Meiryo UI"),
            QStringLiteral(u"Meiryo"), QStringLiteral(u"IPAPGothic"), QStringLiteral(u"Noto Sans CJK JP"),
            QStringLiteral(u"Droid Sans Fallback")};
}

QStringList fixedPitchGothicFaces()
{
    return {QStringLiteral(u"ＭＳ ゴシック"), QStringLiteral(u"MS Gothic"), QStringLiteral(u"BIZ UDGothic"),
            QStringLiteral(u"IPAGothic"), QStringLiteral(u"Noto Sans Mono CJK JP"), QStringLiteral(u"VL Gothic")};
}
