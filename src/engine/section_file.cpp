#include "engine/section_file.hpp"

#include "platform/number_text.hpp"

namespace kestrel {

namespace {

// Print zones are 14 columns wide; a number printed after a comma starts the next one.
constexpr std::size_t kPrintZone = 14;

}  // namespace

std::string SectionFileText(std::span<const SortEntry> entries, SortTextLayout layout) {
    std::string text = PlainNumber(static_cast<int>(entries.size())) + std::string(kLineEnd);
    // Made in place, an entry at a time: a sort writes one for every record it sorts.
    const std::size_t keyLength = entries.empty() ? 0 : entries.front().key.size();
    text.reserve(text.size() + entries.size() * (keyLength + 2 + kPrintZone + 2 * kLineEnd.size()));
    for (const SortEntry& entry : entries) {
        const std::size_t start = text.size();
        text.append(1, '"').append(entry.key).append(1, '"');
        if (layout.entry == SortTextLayout::Entry::KeyLineThenNumberLine) {
            text.append(kLineEnd);
        } else {
            const std::size_t quoted = text.size() - start;
            text.append((quoted / kPrintZone + 1) * kPrintZone - quoted, ' ');
        }
        AppendPlainNumber(text, entry.record);
        text.append(kLineEnd);
    }
    return text;
}

}  // namespace kestrel
