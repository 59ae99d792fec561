#include "startup/CommandLineTexts.h"

namespace {

// Windows programs answer `/?` with their help, as cmd's own commands do.
constexpr CommandLineTexts kTexts{
    u"-h, --help, /?",
    u"Windows 10 以降で動きます。",
    u"It runs on Windows 10 and later.",
    u"-platform、-style など",
    u"-platform, -style and the like",
    u"/?",
};

}  // namespace

const CommandLineTexts& commandLineTexts()
{
    return kTexts;
}
