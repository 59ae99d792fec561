#pragma once

#include "profile/ProfileTexts.h"

#include <QByteArray>
#include <QStringList>

// The profile file's two worked examples, a long set of values, and conversions
// between the eight values and a list that QCOMPARE can print.
namespace ProfileExamples {

inline const QStringList kValues{
    QStringLiteral("1999"), QStringLiteral("0930"), QStringLiteral("12345678"), QStringLiteral("242"),
    QStringLiteral("19981231"), QStringLiteral("0216"), QStringLiteral("19990406"), QStringLiteral("23")};
// The 66 bytes the example values are saved as.
inline const QByteArray kLine = "\"1999\",\"0930\",\"12345678\",\"242\",\"19981231\",\"0216\",\"19990406\",\"23\"\r\n";
// The 25 bytes of eight empty values.
inline const QByteArray kEmptyLine = "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

// The first eight texts of `list`, empty texts for the rest.
inline ProfileTexts texts(const QStringList& list)
{
    ProfileTexts texts;
    for (qsizetype i = 0; i < list.size() && i < kProfileValueCount; ++i)
        texts[static_cast<std::size_t>(i)] = list[i];
    return texts;
}

inline QStringList list(const ProfileTexts& texts) { return QStringList(texts.begin(), texts.end()); }

// The example values as the eight texts.
inline ProfileTexts exampleTexts() { return texts(kValues); }

// Values that differ from the example in every field and in length (about 6 KiB
// on disk against 66 bytes), so that any mix or truncation of a save of one over
// the other is told apart from either one whole.
inline ProfileTexts longTexts()
{
    ProfileTexts values;
    for (int k = 0; k < kProfileValueCount; ++k)
        values[static_cast<std::size_t>(k)] = QString(750, QChar(u'1' + k)) + QStringLiteral(".5");
    return values;
}

}  // namespace ProfileExamples
