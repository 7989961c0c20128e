#include "reports/report_numbers.hpp"

#include <charconv>

#include "shared/screen.hpp"

namespace kestrel {

std::string NumberInField(long n, int width) {
    std::string digits = std::to_string(n);
    auto size = static_cast<std::size_t>(width > 0 ? width : 0);
    return digits.size() >= size ? digits : std::string(size - digits.size(), ' ') + digits;
}

void PrintRunningNumber(Context& ctx, long n) {
    // A blank or the sign, the digits and a blank, made without an allocation: a long loop
    // shows one number for every record.
    char text[24];
    char* end = text;
    *end++ = n < 0 ? '-' : ' ';
    const unsigned long magnitude =
        n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
    end = std::to_chars(end, text + sizeof text - 1, magnitude).ptr;
    *end++ = ' ';
    const auto length = static_cast<int>(end - text);
    int room = kScreenColumns - ctx.screen.CursorColumn() + 1;
    if (length > room) ctx.screen.NewLine();
    Print(ctx, std::string_view(text, static_cast<std::size_t>(length)));
}

}  // namespace kestrel
