#include "platform/terminal_colours.hpp"

#include <array>

namespace kestrel {

namespace {

constexpr int kBright = 8;

// The ANSI number of each PC colour: the PC counts blue, green, red in its bits, ANSI red,
// green, blue; PC brown is ANSI yellow.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

int Lightness(int colour) {
    colour &= 15;
    const int boost = colour & kBright ? 85 : 0;
    int red = (colour & 4 ? 170 : 0) + boost;
    int green = (colour & 2 ? 170 : 0) + boost;
    int blue = (colour & 1 ? 170 : 0) + boost;
    if (colour == 6) green = 85;  // the PC shows dark yellow as brown
    return (299 * red + 587 * green + 114 * blue) / 1000;
}

CellLook LookOf(int fg, int bg, ColourDepth depth) {
    fg &= 15;
    bg &= 15;
    CellLook look;
    switch (depth) {
        case ColourDepth::None:
            look.bold = fg >= kBright;
            look.reverse = Lightness(bg) > Lightness(fg);
            break;
        case ColourDepth::Eight:
            look.fg = kAnsiOfPc[static_cast<std::size_t>(fg & 7)];
            look.bg = kAnsiOfPc[static_cast<std::size_t>(bg & 7)];
            look.bold = fg >= kBright;
            break;
        case ColourDepth::Sixteen:
            look.fg = kAnsiOfPc[static_cast<std::size_t>(fg & 7)] + (fg & kBright);
            look.bg = kAnsiOfPc[static_cast<std::size_t>(bg & 7)] + (bg & kBright);
            break;
    }
    return look;
}

}  // namespace kestrel
