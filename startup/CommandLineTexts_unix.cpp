/*
 * Hands the help its X11 and Wayland wording from one constant table.
 */
#include "startup/CommandLineTexts.h"

namespace {

// With a null alias, parse() refuses `/?` as an unexpected argument.
constexpr CommandLineTexts kTexts{
    u"-h, --help",
    u"グラフィカルなディスプレイ（X11 または Wayland）が必要です。",
    u"It needs a graphical display (X11 or Wayland).",
    u"-platform、-display、-style など",
    u"-platform, -display, -style and the like",
    nullptr,
};

}  // namespace

const CommandLineTexts& commandLineTexts()
{
    return kTexts;
}
