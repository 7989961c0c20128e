#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/record_number.hpp"

// The sorted record list QXALPHA.KEY, which the sort hands to the key tree build and to the
// logbook print: one record number per line in sort order, then a line holding 0 as its end
// mark, every line ended by CR LF. Record 1 always comes first.
namespace kestrel {

inline constexpr std::string_view kSortedListName = "QXALPHA.KEY";
inline constexpr std::string_view kLineEnd = "\r\n";

// The list's two ways of writing a number: right-aligned in 7 columns ("      5"), or plain,
// a blank, the digits and a blank (" 5 ").
enum class ListNumberForm { Columns, Plain };

// n as a plain number: " 5 ".
std::string PlainNumber(RecordNumber n);
// PlainNumber(n) put at the end of text.
void AppendPlainNumber(std::string& text, RecordNumber n);

// The whole list of records in order, with its end mark.
std::string SortedListText(std::span<const RecordNumber> records, ListNumberForm form);
std::string SortedListText(std::span<const int> records, ListNumberForm form);

// A list as read back, or why it cannot be used.
struct SortedListReading {
    std::vector<int> records;  // in list order, without the end mark
    std::string fault;         // empty when the list is sound
    bool Sound() const { return fault.empty(); }
};

// Reads a list in either number form (blanks around a number are skipped; LF alone also ends a
// line). text is nothing when the file is missing or unreadable. A list is refused when it is
// empty, holds a line that is no record number, a number outside 1 to recordCount, a record
// listed twice, does not begin with record 1, or has no end mark; what follows the end mark is
// not read.
SortedListReading ReadSortedList(std::optional<std::string_view> text, int recordCount);

}  // namespace kestrel
