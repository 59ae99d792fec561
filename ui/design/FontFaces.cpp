#include "ui/design/FontFaces.h"

QStringList serifStandIns()
{
    // Times New Roman is on every Windows; these are for Linux, and for Wine without it.
    return {QStringLiteral(u"Liberation Serif"), QStringLiteral(u"Tinos"), QStringLiteral(u"DejaVu Serif")};
}
