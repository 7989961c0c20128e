/*
 * Loads a text file whole and splits text into items on demand. The reader keeps one position in a
 * view of the caller's text, which must outlive it. Each read skips leading space, takes an item
 * and then passes its separator, so string and number reads can be mixed in any order.
 */
#include "platform/text_items.hpp"

#include <fstream>
#include <sstream>

#include "platform/number_text.hpp"

namespace kestrel {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Read through the stream's buffer a block at a time, not a character at a time.
    std::ostringstream text;
    // Inserting a buffer that yields no characters sets failbit on the output stream, so an empty
    // file is left out.
    if (in.peek() != std::ifstream::traits_type::eof()) text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

void TextItemReader::SkipSpace() {
    while (at_ < text_.size() && IsSpace(text_[at_]))
        ++at_;
}

// After an item: blanks up to the line end, and one comma if there is one.
void TextItemReader::SkipSeparator() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
        ++at_;
    // Taking only one comma keeps empty items: in 1,,2 the second string read stops at once on the
    // second comma and gives an empty string.
    if (at_ < text_.size() && text_[at_] == ',') ++at_;
}

std::optional<std::string> TextItemReader::ReadString() {
    SkipSpace();
    // The character 1A hex ends the items as the end of the text does; the position stays on it,
    // so later reads fail too.
    if (at_ >= text_.size() || text_[at_] == '\x1a') return std::nullopt;
    std::string item;
    if (text_[at_] == '"') {
        ++at_;
        // A quoted item without its closing quote ends at the line end.
        while (at_ < text_.size() && text_[at_] != '"' && !IsLineEnd(text_[at_])) {
            item.push_back(text_[at_++]);
        }
        if (at_ < text_.size() && text_[at_] == '"') ++at_;
    } else {
        while (at_ < text_.size() && text_[at_] != ',' && !IsLineEnd(text_[at_])) {
            item.push_back(text_[at_++]);
        }
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
            item.pop_back();
    }
    SkipSeparator();
    return item;
}

std::optional<double> TextItemReader::ReadNumber() {
    SkipSpace();
    if (at_ >= text_.size() || text_[at_] == '\x1a') return std::nullopt;
    std::size_t start = at_;
    // A blank ends a number but not an unquoted string: 12 34 is two numbers, yet one string.
    while (at_ < text_.size() && text_[at_] != ',' && !IsSpace(text_[at_]))
        ++at_;
    double value = kestrel::ReadNumber(text_.substr(start, at_ - start));
    SkipSeparator();
    return value;
}

}  // namespace kestrel
