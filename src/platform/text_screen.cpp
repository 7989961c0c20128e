/*
 * Models the text screen as rows of coloured cells with a cursor counted from 1. Write fills cells
 * in the current colours and moves on through NewLine, which scrolls at the bottom row. Rows are
 * reached through a ring that starts at top_, so scrolling moves no cells. The revision count
 * rises with cursor moves, writes and new lines, but not with a change of colours, which alters no
 * cell already written.
 */
#include "platform/text_screen.hpp"

#include <algorithm>

namespace kestrel {

TextScreen::TextScreen() {
    Clear();
}

void TextScreen::Clear() {
    for (auto& line : cells_)
        line.fill(Cell{' ', fg_, bg_});
    top_ = 0;
    MoveCursor(1, 1);
}

void TextScreen::MoveCursor(int row, int column) {
    ++revision_;
    row_ = std::clamp(row, 1, kScreenRows);
    column_ = std::clamp(column, 1, kScreenColumns);
    wrapPending_ = false;
}

// The bytes go row by row: as many as the rest of the row holds at a time.
void TextScreen::Write(std::string_view bytes) {
    ++revision_;
    const Cell blank{' ', fg_, bg_};
    while (!bytes.empty()) {
        // The wrap waits for the next byte, so text that just fills the bottom row does not scroll
        // the screen.
        if (wrapPending_) NewLine();
        Cell* cell = LineOf(row_).data() + (column_ - 1);
        // At column 78 there is room for 3 bytes: of 5, three end the row and the other two go to
        // columns 1 and 2 of the next, leaving the cursor at 3.
        const std::size_t room = static_cast<std::size_t>(kScreenColumns - column_ + 1);
        const std::size_t count = std::min(room, bytes.size());
        for (std::size_t i = 0; i < count; ++i) {
            cell[i] = blank;
            cell[i].ch = static_cast<std::uint8_t>(bytes[i]);
        }
        bytes.remove_prefix(count);
        if (count == room) {
            column_ = kScreenColumns;
            wrapPending_ = true;
        } else {
            column_ += static_cast<int>(count);
        }
    }
}

void TextScreen::NewLine() {
    ++revision_;
    wrapPending_ = false;
    column_ = 1;
    if (row_ < kScreenRows) {
        ++row_;
    } else {
        ScrollUp();
    }
}

void TextScreen::ScrollUp() {
    // The former top row becomes the bottom one, and only that row has to be blanked.
    top_ = static_cast<int>(Ring(top_ + 1));
    LineOf(kScreenRows).fill(Cell{' ', fg_, bg_});
}

void TextScreen::SetColours(int fg, int bg) {
    fg_ = static_cast<std::uint8_t>(fg & 15);
    bg_ = static_cast<std::uint8_t>(bg & 15);
}

const Cell& TextScreen::At(int row, int column) const {
    return LineOf(std::clamp(
        row, 1, kScreenRows))[static_cast<std::size_t>(std::clamp(column, 1, kScreenColumns) - 1)];
}

std::string TextScreen::Text(int row, int column, int length) const {
    if (row < 1 || row > kScreenRows) return {};
    const int from = std::max(column, 1);
    // The part outside the row is cut off, not padded: column 79 with length 5 gives two
    // characters.
    const int to = std::min(column + length - 1, kScreenColumns);
    if (to < from) return {};
    std::string text(static_cast<std::size_t>(to - from + 1), ' ');
    const Line& line = LineOf(row);
    for (int c = from; c <= to; ++c)
        text[static_cast<std::size_t>(c - from)] =
            static_cast<char>(line[static_cast<std::size_t>(c - 1)].ch);
    return text;
}

}  // namespace kestrel
