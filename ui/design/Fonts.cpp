/*
 * Makes the fonts of the window designs. The Gothic and serif ones ask for the design's face name
 * and rely on installFontSubstitutions() where that face is missing; the fixed-pitch one lists its
 * families itself.
 */
#include "ui/design/Fonts.h"

#include "ui/design/FontFaces.h"

#include <QStringList>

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
    // Steers Qt's choice when none of the listed families is installed.
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    // Sized in pixels so that cells do not vary with screen resolution: 12 gives ASCII 6 px and
    // ideographs 12 px.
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
