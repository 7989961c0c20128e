#include "shared/sorted_list.hpp"

#include <algorithm>
#include <charconv>

#include "platform/number_text.hpp"
#include "shared/data_files.hpp"

namespace kestrel {

namespace {

SortedListReading Refused(std::string why) {
    return {{}, std::string(kSortedListName) + " " + std::move(why)};
}

std::string LineFault(int line, std::string_view what) {
    return "line" + NumberText(line) + ": " + std::string(what);
}

std::string_view WithoutBlanks(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value of a line of digits, capped above highest so that no line of digits overflows;
// nothing when the line holds anything else. A minus sign gives -1.
std::optional<long> LineNumber(std::string_view text, int highest) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    long value = 0;
    for (char c : text)
        value = std::min<long>(value * 10 + (c - '0'), highest + 1L);
    return negative && value != 0 ? -1 : value;
}

}  // namespace

// Made without the general number text: a sort writes one for every record it lists.
void AppendPlainNumber(std::string& text, RecordNumber n) {
    char number[24];
    char* end = number;
    *end++ = n < 0 ? '-' : ' ';
    const auto magnitude =
        n < 0 ? 0U - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    end = std::to_chars(end, number + sizeof number - 1, magnitude).ptr;
    *end++ = ' ';
    text.append(number, end);
}

std::string PlainNumber(RecordNumber n) {
    std::string text;
    AppendPlainNumber(text, n);
    return text;
}

namespace {

template <typename Number>
std::string ListText(std::span<const Number> records, ListNumberForm form) {
    // Made in place, a line at a time: a sort writes one for every record it lists.
    auto line = [form](std::string& text, RecordNumber n) {
        if (form == ListNumberForm::Columns) {
            text.append(DecimalText(static_cast<double>(n), 7));
        } else {
            AppendPlainNumber(text, n);
        }
        text.append(kLineEnd);
    };
    std::string text;
    text.reserve((records.size() + 1) * 9);
    for (Number record : records)
        line(text, record);
    line(text, 0);
    return text;
}

}  // namespace

std::string SortedListText(std::span<const RecordNumber> records, ListNumberForm form) {
    return ListText(records, form);
}

std::string SortedListText(std::span<const int> records, ListNumberForm form) {
    return ListText(records, form);
}

SortedListReading ReadSortedList(std::optional<std::string_view> text, int recordCount) {
    if (!text) return Refused("is missing or cannot be read");
    if (text->empty()) return Refused("is empty");
    const int highest = std::max(recordCount, 0);
    // Grown to the highest number read, so that a large count with a short list costs little.
    std::vector<bool> listed;
    SortedListReading list;
    std::string_view rest = *text;
    for (int line = 1; !rest.empty(); ++line) {
        std::size_t end = rest.find('\n');
        std::string_view content = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        auto number = LineNumber(WithoutBlanks(content), highest);
        if (!number) return Refused(LineFault(line, "no record number"));
        if (*number == 0) return list;
        if (*number < 1 || *number > highest) {
            return Refused(LineFault(line, "a record outside 1 to" + NumberText(highest)));
        }
        if (list.records.empty() && *number != 1) return Refused("does not begin with record 1");
        auto record = static_cast<std::size_t>(*number);
        if (record >= listed.size()) listed.resize(std::max(record + 1, 2 * listed.size()), false);
        if (listed[record]) {
            return Refused(LineFault(line, "record" + NumberText(*number) + " listed twice"));
        }
        listed[record] = true;
        list.records.push_back(static_cast<int>(*number));
    }
    return Refused("has no end mark: the list is incomplete");
}

}  // namespace kestrel
