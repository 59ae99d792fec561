#pragma once

// How a disc of the board draws its interior and its outline. The numbers are
// those of the window design.
enum class FillStyle {
    Solid = 0,        // the interior is filled with the fill colour
    Transparent = 1,  // the interior is left open: the background shows through
};

enum class BorderStyle {
    Transparent = 0,  // no outline
    Solid = 1,        // a solid outline of the border colour and width
};
