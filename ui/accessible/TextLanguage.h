#pragma once

#include <QLocale>
#include <QString>

// The text attributes that give a reader the language of the program's texts (the
// default locale, which start-up sets to Japanese), as "language:<BCP 47 name>;".
// Readers choose the voice of a text by it.
inline QString textLanguageAttributes()
{
    return QStringLiteral("language:") + QLocale().bcp47Name() + u';';
}
