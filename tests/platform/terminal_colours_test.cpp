#include "platform/terminal_colours.hpp"

#include <gtest/gtest.h>

#include <set>

namespace kestrel {
namespace {

TEST(TerminalColours, TheSixteenPcColoursOnSixteenAndOnEightColourTerminals) {
    struct Case {
        int fg, bg;
        CellLook sixteen, eight;
    } cases[] = {
        {7, 0, {7, 0}, {7, 0}},           // white on black
        {0, 7, {0, 7}, {0, 7}},           // black on white
        {1, 7, {4, 7}, {4, 7}},           // blue on white
        {6, 3, {3, 6}, {3, 6}},           // brown on cyan: ANSI yellow on cyan
        {4, 5, {1, 5}, {1, 5}},           // red on magenta
        {9, 1, {12, 4}, {4, 4, true}},    // light blue on blue: bold where only 8 exist
        {14, 12, {11, 9}, {3, 1, true}},  // yellow on light red: the background dims
        {15, 8, {15, 8}, {7, 0, true}},   // bright white on gray
        {8, 0, {8, 0}, {0, 0, true}},     // gray on black
        {0x17, 0x21, {7, 4}, {7, 4}},     // only the colour bits count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LookOf(c.fg, c.bg, ColourDepth::Sixteen), c.sixteen) << c.fg << " on " << c.bg;
        EXPECT_EQ(LookOf(c.fg, c.bg, ColourDepth::Eight), c.eight) << c.fg << " on " << c.bg;
    }
}

TEST(TerminalColours, WithoutColourALighterBackgroundIsReverseVideo) {
    struct Case {
        int fg, bg;
        bool reverse, bold;
    } cases[] = {
        {7, 0, false, false}, {0, 7, true, false},  {1, 7, true, false},
        {7, 1, false, false}, {15, 1, false, true}, {14, 15, true, true},
        {6, 2, false, false}, {2, 6, true, false},  {3, 3, false, false},
    };
    for (const Case& c : cases) {
        CellLook look = LookOf(c.fg, c.bg, ColourDepth::None);
        EXPECT_EQ(look.reverse, c.reverse) << c.fg << " on " << c.bg;
        EXPECT_EQ(look.bold, c.bold) << c.fg << " on " << c.bg;
        EXPECT_EQ(look.fg, -1);
        EXPECT_EQ(look.bg, -1);
    }
    // A scheme and its inverse, as the normal and the highlight colours are as a rule, never
    // look alike: no two colours are equally light.
    std::set<int> lightness;
    for (int colour = 0; colour < 16; ++colour)
        lightness.insert(Lightness(colour));
    EXPECT_EQ(lightness.size(), 16u);
    for (int a = 0; a < 16; ++a) {
        for (int b = 0; b < 16; ++b) {
            if (a == b) continue;
            EXPECT_NE(LookOf(a, b, ColourDepth::None), LookOf(b, a, ColourDepth::None))
                << a << " and " << b;
        }
    }
    EXPECT_EQ(Lightness(0), 0);
    EXPECT_EQ(Lightness(15), 255);
}

}  // namespace
}  // namespace kestrel
