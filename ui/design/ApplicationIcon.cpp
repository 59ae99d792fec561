/*
 * Gathers the bundled images into one QIcon, from which Qt picks a fitting size on request; ":/"
 * paths name Qt resources.
 */
#include "ui/design/ApplicationIcon.h"

#include <array>

namespace {
constexpr std::array<const char16_t*, 3> kIconResources{u":/soruveka-16.png", u":/soruveka-32.png",
                                                        u":/soruveka-48.png"};
}  // namespace

QIcon applicationIcon()
{
    QIcon icon;
    for (const char16_t* resource : kIconResources)
        icon.addFile(QString::fromUtf16(resource));
    return icon;
}
