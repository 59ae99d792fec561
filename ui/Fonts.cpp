/*
 * Builds fonts in two faces from a point size, which may be fractional, and style flags; only the
 * serif one takes italic.
 */
#include "ui/Fonts.h"
// STUB
void InstallFontSubstitutions() {}
QFont GothicFont(double pointSize, bool bold) { QFont f(QString::fromUtf16(kGothicFace)); f.setPointSizeF(pointSize); f.setBold(bold); return f; }
QFont SerifFont(double pointSize, bool bold, bool italic) { QFont f(QString::fromUtf16(kSerifFace)); f.setPointSizeF(pointSize); f.setBold(bold); f.setItalic(italic); return f; }
