#include "reports/report_numbers.hpp"

#include "platform/number_text.hpp"
#include "shared/screen.hpp"

namespace kestrel {

std::string NumberInField(long n, int width) {
    std::string digits = std::to_string(n);
    auto size = static_cast<std::size_t>(width > 0 ? width : 0);
    return digits.size() >= size ? digits : std::string(size - digits.size(), ' ') + digits;
}

void PrintRunningNumber(Context& ctx, double n) {
    std::string text = NumberText(n) + " ";
    int room = kScreenColumns - ctx.screen.CursorColumn() + 1;
    if (static_cast<int>(text.size()) > room) ctx.screen.NewLine();
    Print(ctx, text);
}

}  // namespace kestrel
