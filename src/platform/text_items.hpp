#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

// The whole content of a text file, or nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// Reads the items of a BASIC-style text file one after another, regardless of line ends:
// items are separated by a comma or by blanks and line ends; a string item may be enclosed in
// double quotes, which lets it hold commas and leading blanks. A read past the last item fails.
class TextItemReader {
public:
    explicit TextItemReader(std::string_view text) : text_(text) {}

    std::optional<std::string> ReadString();
    std::optional<double> ReadNumber();

private:
    void SkipSpace();
    void SkipSeparator();

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace kestrel
