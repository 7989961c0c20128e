#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// One character cell: a byte of the PC character set and its colours.
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool operator==(const Cell&) const = default;
};

// The 80x25 text screen that every program writes to. Rows and columns count from 1.
// Writing puts bytes at the cursor and advances it; a byte written in column 80 leaves the
// cursor there with a wrap pending, so the next byte goes to the start of the next row, and
// past row 25 the screen scrolls up one row. Every byte is shown as its glyph: text taken
// from files can never move the cursor or ring the bell.
class TextScreen {
public:
    TextScreen();

    void Clear();                          // every cell blank in the current colours, cursor to 1,1
    void MoveCursor(int row, int column);  // clamped to the screen
    void Write(std::string_view bytes);
    void NewLine();  // cursor to column 1 of the next row, scrolling at the bottom
    void Bell() {
        ++bells_;
        ++revision_;
    }

    void SetColours(int fg, int bg);
    void SetBorder(int colour) {
        border_ = static_cast<std::uint8_t>(colour & 15);
        ++revision_;
    }

    int CursorRow() const { return row_; }
    int CursorColumn() const { return column_; }
    int Foreground() const { return fg_; }
    int Background() const { return bg_; }
    int Border() const { return border_; }
    int BellCount() const { return bells_; }
    // Goes up with every change, so a backend can skip a screen that did not change.
    std::uint64_t Revision() const { return revision_; }

    const Cell& At(int row, int column) const;
    std::string Text(int row, int column, int length) const;  // the bytes of a stretch of a row
    std::string RowText(int row) const { return Text(row, 1, kScreenColumns); }

private:
    using Line = std::array<Cell, kScreenColumns>;
    static std::size_t Ring(int index) {
        return static_cast<std::size_t>(index < kScreenRows ? index : index - kScreenRows);
    }
    Line& LineOf(int row) { return cells_[Ring(top_ + row - 1)]; }
    const Line& LineOf(int row) const { return cells_[Ring(top_ + row - 1)]; }
    void ScrollUp();

    // The rows as a ring: row 1 is cells_[top_], so a scroll moves top_ instead of every cell,
    // and progress output that scrolls for every line costs no more than the line.
    std::array<Line, kScreenRows> cells_{};
    int top_ = 0;
    int row_ = 1;
    int column_ = 1;
    bool wrapPending_ = false;
    std::uint8_t fg_ = 7;
    std::uint8_t bg_ = 0;
    std::uint8_t border_ = 0;
    int bells_ = 0;
    std::uint64_t revision_ = 0;
};

}  // namespace kestrel
