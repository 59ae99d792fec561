#pragma once

#include <QStringList>

// The installed faces that stand in for the faces the window designs name, best
// first, as this platform has them (the Japanese faces in FontFaces_unix.cpp /
// FontFaces_win.cpp; the serif faces, alike on both, in FontFaces.cpp). Every
// list ends in faces that hold Japanese, so that no text shows as boxes where any
// of them is installed.

// For "ＭＳ Ｐゴシック": proportional Japanese Gothic faces.
QStringList gothicStandIns();
// Dual-width faces for the era table: every ASCII character half an em, every
// ideographic one a whole em.
QStringList fixedPitchGothicFaces();
// For "Times New Roman".
QStringList serifStandIns();
