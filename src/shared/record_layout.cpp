#include "shared/record_layout.hpp"

#include <algorithm>

namespace kestrel {

std::string FieldText(std::string_view record, int position, int length) {
    std::string text(static_cast<std::size_t>(std::max(length, 0)), ' ');
    for (int i = 0; i < length; ++i) {
        long at = static_cast<long>(position) - 1 + i;
        if (at >= 0 && at < static_cast<long>(record.size())) {
            text[static_cast<std::size_t>(i)] = record[static_cast<std::size_t>(at)];
        }
    }
    return text;
}

void PutField(std::string& record, int position, int length, std::string_view text) {
    for (int i = 0; i < length; ++i) {
        long at = static_cast<long>(position) - 1 + i;
        if (at < 0 || at >= static_cast<long>(record.size())) continue;
        auto from = static_cast<std::size_t>(i);
        record[static_cast<std::size_t>(at)] = from < text.size() ? text[from] : ' ';
    }
}

bool IsBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\0'; });
}

bool IsBlankField(std::string_view record, FieldSpan span) {
    const long first = std::max(span.position - 1, 0);
    const long end = std::min(static_cast<long>(span.position - 1) + std::max(span.length, 0),
                              static_cast<long>(record.size()));
    if (first >= end) return true;
    return IsBlankText(
        record.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first)));
}

}  // namespace kestrel
