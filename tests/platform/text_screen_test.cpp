/*
 * Checks the 25 by 80 character screen held in memory: writing, wrapping, scrolling, clearing and
 * cursor limits. Rows and columns count from 1, and a write uses the colours and cursor position
 * left by the calls before it.
 */
#include "platform/text_screen.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(TextScreen, WritesInTheCurrentColoursAndAdvances) {
    TextScreen screen;
    screen.SetColours(0, 7);
    screen.MoveCursor(3, 5);
    screen.Write("AB");
    EXPECT_EQ(screen.Text(3, 5, 2), "AB");
    EXPECT_EQ(screen.At(3, 6), (Cell{'B', 0, 7}));
    EXPECT_EQ(screen.CursorColumn(), 7);
}

TEST(TextScreen, WrapsAfterColumn80AndScrollsPastRow25) {
    TextScreen screen;
    screen.MoveCursor(24, 79);
    // x and y fill columns 79 and 80 of row 24, and z wraps to column 1 of row 25.
    screen.Write("xyz");
    EXPECT_EQ(screen.Text(24, 79, 2), "xy");
    EXPECT_EQ(screen.Text(25, 1, 1), "z");
    screen.MoveCursor(1, 1);
    screen.Write("top");
    screen.MoveCursor(25, 80);
    // The scroll is put off until another byte needs room. Scrolling at once would lose the top
    // row as soon as the last cell is filled.
    screen.Write("!");
    EXPECT_EQ(screen.Text(25, 80, 1), "!") << "the last cell is written without a scroll";
    screen.Write("?");
    EXPECT_EQ(screen.Text(24, 1, 1), "z") << "the next byte scrolls the screen up";
    EXPECT_EQ(screen.Text(25, 1, 1), "?");
    EXPECT_EQ(screen.Text(24, 80, 1), "!");
}

// Progress output scrolls the screen many times over: the rows stay in the order written, each
// new bottom row blank in the colours of the moment, and a clear starts afresh.
TEST(TextScreen, ScrollsManyTimesOverWithTheRowsInOrder) {
    TextScreen screen;
    for (int line = 1; line <= 60; ++line) {
        screen.SetColours(line % 16, 0);
        screen.Write("line " + std::to_string(line));
        if (line < 60) screen.NewLine();
    }
    for (int row = 1; row <= kScreenRows; ++row) {
        EXPECT_EQ(screen.Text(row, 1, 7), "line " + std::to_string(35 + row)) << "row " << row;
    }
    EXPECT_EQ(screen.At(25, 1), (Cell{'l', 60 % 16, 0}));
    EXPECT_EQ(screen.At(25, 80), (Cell{' ', 59 % 16, 0})) << "blanked by the scroll for line 60";
    screen.Write(std::string(80, '*'));
    EXPECT_EQ(screen.RowText(24), "line 60" + std::string(73, '*'));
    EXPECT_EQ(screen.RowText(25), std::string(7, '*') + std::string(73, ' '));
    screen.Clear();
    screen.Write("top");
    EXPECT_EQ(screen.RowText(1).substr(0, 4), "top ");
    EXPECT_EQ(screen.RowText(2), std::string(80, ' '));
}

TEST(TextScreen, ShowsControlBytesAsGlyphsAndClampsTheCursor) {
    TextScreen screen;
    screen.MoveCursor(0, 99);
    EXPECT_EQ(screen.CursorRow(), 1);
    EXPECT_EQ(screen.CursorColumn(), 80);
    screen.MoveCursor(2, 1);
    // The length is given because the text ends in a NUL, which a plain literal would drop. Each
    // byte takes a cell: none moves the cursor to another row or rings the bell.
    screen.Write(std::string("\r\n\a\0", 4));
    EXPECT_EQ(screen.Text(2, 1, 4), std::string("\r\n\a\0", 4));
    EXPECT_EQ(screen.CursorRow(), 2);
    EXPECT_EQ(screen.BellCount(), 0);
}

TEST(TextScreen, ClearUsesTheCurrentColoursAndHomesTheCursor) {
    TextScreen screen;
    screen.Write("junk");
    screen.SetColours(14, 1);
    screen.Clear();
    EXPECT_EQ(screen.At(25, 80), (Cell{' ', 14, 1}));
    EXPECT_EQ(screen.CursorRow(), 1);
    EXPECT_EQ(screen.CursorColumn(), 1);
}

}  // namespace
}  // namespace kestrel
