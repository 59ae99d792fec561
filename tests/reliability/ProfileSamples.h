#pragma once

#include "profile/ProfileTexts.h"

#include <QString>

// Two sets of profile values that the fault tests save over each other. They differ in
// every field and in length (66 bytes against about 6 KiB on disk), so that any mix or
// truncation of the two is told apart from either one whole.
namespace ProfileSamples {

inline ProfileTexts Old()
{
    return ProfileTexts{QStringLiteral("1999"), QStringLiteral("0930"), QStringLiteral("12345678"),
                        QStringLiteral("242"), QStringLiteral("19981231"), QStringLiteral("0216"),
                        QStringLiteral("19990406"), QStringLiteral("23")};
}

inline ProfileTexts New()
{
    ProfileTexts values;
    for (int k = 0; k < kProfileValueCount; ++k)
        values[static_cast<std::size_t>(k)] = QString(750, QChar(u'1' + k)) + QStringLiteral(".5");
    return values;
}

}  // namespace ProfileSamples
