/*
 * Copies a caption while reducing each run of blanks to one space or to nothing, depending on its
 * place and length.
 */
#include "ui/accessible/SpokenName.h"

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\u3000'; }

}  // namespace

QString spokenName(QStringView caption)
{
    QString spoken;
    spoken.reserve(caption.size());
    qsizetype i = 0;
    while (i < caption.size()) {
        if (!isBlank(caption[i])) {
            spoken.append(caption[i]);
            ++i;
            continue;
        }
        // The whole run is measured before deciding, since its length and whether it touches
        // either end both matter.
        qsizetype end = i;
        while (end < caption.size() && isBlank(caption[end]))
            ++end;
        const bool inside = i > 0 && end < caption.size();
        const bool lone = end - i == 1;
        // A lone ASCII space between words is a word break a reader keeps.
        if (inside && (!lone || caption[i] == u' '))
            spoken.append(u' ');
        i = end;
    }
    return spoken;
}
