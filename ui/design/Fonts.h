#pragma once

#include <QFont>

// Face names used by the window designs, with their stand-ins on this platform.
inline constexpr char16_t kGothicFace[] = u"ＭＳ Ｐゴシック";
inline constexpr char16_t kSerifFace[] = u"Times New Roman";

// Maps the design faces to installed ones (IPAPGothic, Liberation Serif ... on Linux;
// MS PGothic, Yu Gothic UI ... on Windows, see FontFaces.h). Call once after the
// application object exists.
void installFontSubstitutions();

QFont gothicFont(double pointSize, bool bold = false);
// A fixed-pitch Japanese Gothic face (IPAGothic where installed, MS Gothic on Windows), in which an ASCII
// character is exactly half as wide as an ideographic one; `pixelSize` should be
// even, so that this holds with whole-pixel advances too.
QFont fixedPitchGothicFont(int pixelSize);
QFont serifFont(double pointSize, bool bold = false, bool italic = false);
