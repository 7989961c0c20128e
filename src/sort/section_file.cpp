#include "sort/section_file.hpp"

#include "platform/number_text.hpp"

namespace kestrel {

namespace {

// Print zones are 14 columns wide; a number printed after a comma starts the next one.
constexpr std::size_t kPrintZone = 14;

}  // namespace

std::string SectionFileName(int section) {
    return "QXKEY0" + NumberText(section).substr(1) + ".key";
}

std::string SectionFileText(std::span<const SortEntry> entries, SortTextLayout layout) {
    std::string text = PlainNumber(static_cast<int>(entries.size())) + std::string(kLineEnd);
    for (const SortEntry& entry : entries) {
        std::string quoted = '"' + entry.key + '"';
        if (layout.entry == SortTextLayout::Entry::KeyLineThenNumberLine) {
            text.append(quoted).append(kLineEnd);
        } else {
            quoted.resize((quoted.size() / kPrintZone + 1) * kPrintZone, ' ');
            text.append(quoted);
        }
        text.append(PlainNumber(entry.record)).append(kLineEnd);
    }
    return text;
}

}  // namespace kestrel
