#include "platform/text_screen.hpp"

#include <algorithm>

namespace kestrel {

TextScreen::TextScreen() {
    Clear();
}

void TextScreen::Clear() {
    for (auto& line : cells_)
        line.fill(Cell{' ', fg_, bg_});
    MoveCursor(1, 1);
}

void TextScreen::MoveCursor(int row, int column) {
    ++revision_;
    row_ = std::clamp(row, 1, kScreenRows);
    column_ = std::clamp(column, 1, kScreenColumns);
    wrapPending_ = false;
}

void TextScreen::Write(std::string_view bytes) {
    ++revision_;
    for (char byte : bytes) {
        if (wrapPending_) NewLine();
        cells_[row_ - 1][column_ - 1] = Cell{static_cast<std::uint8_t>(byte), fg_, bg_};
        if (column_ < kScreenColumns) {
            ++column_;
        } else {
            wrapPending_ = true;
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
    std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
    cells_.back().fill(Cell{' ', fg_, bg_});
}

void TextScreen::SetColours(int fg, int bg) {
    fg_ = static_cast<std::uint8_t>(fg & 15);
    bg_ = static_cast<std::uint8_t>(bg & 15);
}

const Cell& TextScreen::At(int row, int column) const {
    return cells_[std::clamp(row, 1, kScreenRows) - 1][std::clamp(column, 1, kScreenColumns) - 1];
}

std::string TextScreen::Text(int row, int column, int length) const {
    std::string text;
    if (row < 1 || row > kScreenRows) return text;
    for (int c = std::max(column, 1); c < column + length && c <= kScreenColumns; ++c) {
        text.push_back(static_cast<char>(cells_[row - 1][c - 1].ch));
    }
    return text;
}

}  // namespace kestrel
