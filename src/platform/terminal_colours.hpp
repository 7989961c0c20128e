#pragma once

// How a terminal shows a cell in the sixteen colours of the PC text screen.
namespace kestrel {

// What a terminal can show: no colour, the eight ANSI colours (bright ones only as bold text),
// or sixteen colours and more (the bright ones as colours 8 to 15).
enum class ColourDepth { None, Eight, Sixteen };

// The terminal's own colour numbers (ANSI order: black, red, green, yellow, blue, magenta,
// cyan, white, then the bright ones), or -1 without colour; and the attributes that go with
// them.
struct CellLook {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    bool operator==(const CellLook&) const = default;
};

// The look of a cell of PC colours fg on bg (0 to 15 each). Without colour a cell shows in
// reverse video when its background is lighter than its foreground, so the normal and the
// highlight scheme, each the other's inverse as a rule, never look alike; a bright foreground
// is bold there and on eight-colour terminals.
CellLook LookOf(int fg, int bg, ColourDepth depth);

// How light a PC colour looks on the screen: its luma in the palette of the PC text screen,
// 0 for black to 255 for high-intensity white. No two colours are equally light.
int Lightness(int colour);

}  // namespace kestrel
