#include "ui/design/Fonts.h"

#include <QStringList>

namespace {

// Installed faces that stand in for the design faces, best first.
QStringList gothicStandIns()
{
    return {QStringLiteral(u"IPAPGothic"), QStringLiteral(u"IPA Pゴシック"), QStringLiteral(u"IPAGothic"),
            QStringLiteral(u"Noto Sans CJK JP"), QStringLiteral(u"VL PGothic"), QStringLiteral(u"TakaoPGothic"),
            QStringLiteral(u"Droid Sans Fallback")};
}

// Dual-width faces: every ASCII character half an em, every ideographic one a whole em.
QStringList fixedPitchGothicFaces()
{
    return {QStringLiteral(u"IPAGothic"), QStringLiteral(u"IPAゴシック"), QStringLiteral(u"Noto Sans Mono CJK JP"),
            QStringLiteral(u"VL Gothic"), QStringLiteral(u"TakaoGothic")};
}

QStringList serifStandIns()
{
    return {QStringLiteral(u"Liberation Serif"), QStringLiteral(u"Tinos"), QStringLiteral(u"DejaVu Serif")};
}

}  // namespace

// QFont::insertSubstitutions skips names already listed, so a second call changes nothing.
void installFontSubstitutions()
{
    QFont::insertSubstitutions(QString::fromUtf16(kGothicFace), gothicStandIns());
    QFont::insertSubstitutions(QString::fromUtf16(kSerifFace), serifStandIns());
}

QFont gothicFont(double pointSize, bool bold)
{
    QFont f(QString::fromUtf16(kGothicFace));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QFont fixedPitchGothicFont(int pixelSize)
{
    QFont f;
    f.setFamilies(fixedPitchGothicFaces());
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPixelSize(pixelSize);
    return f;
}

QFont serifFont(double pointSize, bool bold, bool italic)
{
    QFont f(QString::fromUtf16(kSerifFace));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}
