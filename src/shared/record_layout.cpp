/*
 * Reads, writes and tests fixed fields by clipping each 1-based span to the record, so a span that
 * hangs over either end touches only the bytes inside.
 */
#include "shared/record_layout.hpp"

#include <algorithm>
#include <cstring>

namespace kestrel {

std::string FieldText(std::string_view record, int position, int length) {
    std::string text(static_cast<std::size_t>(std::max(length, 0)), ' ');
    for (int i = 0; i < length; ++i) {
        // Position 0 with length 3 gives -1, 0 and 1: the first character stays blank, the other
        // two are the record's first bytes.
        long at = static_cast<long>(position) - 1 + i;
        if (at >= 0 && at < static_cast<long>(record.size())) {
            text[static_cast<std::size_t>(i)] = record[static_cast<std::size_t>(at)];
        }
    }
    return text;
}

void PutField(std::string& record, int position, int length, std::string_view text) {
    // The part of the field inside the record: the text's bytes, then blanks.
    const long start = static_cast<long>(position) - 1;
    const long first = std::max(start, 0L);
    const long end = std::min(start + std::max(length, 0), static_cast<long>(record.size()));
    if (first >= end) return;
    // Text that would fall before the record is dropped, not shifted: "ABCD" at position -1 gives
    // start -2 and skipped 2, so "CD" lands on the first two bytes.
    const auto skipped = static_cast<std::size_t>(first - start);
    const auto room = static_cast<std::size_t>(end - first);
    const std::size_t taken =
        skipped < text.size() ? std::min(room, text.size() - skipped) : std::size_t{0};
    char* to = record.data() + first;
    if (taken > 0) std::memcpy(to, text.data() + skipped, taken);
    std::memset(to + taken, ' ', room - taken);
}

bool IsBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\0'; });
}

bool IsBlankField(std::string_view record, FieldSpan span) {
    const long first = std::max(span.position - 1, 0);
    const long end = std::min(static_cast<long>(span.position - 1) + std::max(span.length, 0),
                              static_cast<long>(record.size()));
    // Has to come before substr, which throws when first lies past the record's end.
    if (first >= end) return true;
    return IsBlankText(
        record.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first)));
}

}  // namespace kestrel
