/*
 * Finds the table row of a two-character state code by one array look-up. The array is worked out
 * at compile time from kTable and has a place for every pair of printable characters, so changing
 * kTable is enough to change the look-up. Codes that are not in the table lead to its last row.
 */
#include "shared/state_table.hpp"

#include <cstdint>
#include <string>

namespace kestrel {

namespace {

constexpr std::array<StateRow, kStateRows> kTable = {{
    {"AL", "Alabama"},       {"AK", "Alaska"},      {"AZ", "Arizona"},
    {"AR", "Arkansas"},      {"CA", "California"},  {"CO", "Colorado"},
    {"CT", "Connecticut"},   {"DE", "Delaware"},    {"DC", "Dist of Columbia"},
    {"FL", "Florida"},       {"GA", "Georgia"},     {"HI", "Hawaii"},
    {"ID", "Idaho"},         {"IL", "Illinois"},    {"IN", "Indiana"},
    {"IA", "Iowa"},          {"KS", "Kansas"},      {"KY", "Kentucky"},
    {"LA", "Louisiana"},     {"ME", "Maine"},       {"MD", "Maryland"},
    {"MA", "Massachusetts"}, {"MI", "Michigan"},    {"MN", "Minnesota"},
    {"MS", "Mississippi"},   {"MO", "Missouri"},    {"MT", "Montana"},
    {"NE", "Nebraska"},      {"NV", "Nevada"},      {"NH", "New Hampshire"},
    {"NJ", "New Jersey"},    {"NM", "New Mexico"},  {"NY", "New York"},
    {"NC", "N. Carolina"},   {"ND", "N. Dakota"},   {"OH", "Ohio"},
    {"OK", "Oklahoma"},      {"OR", "Oregon"},      {"PA", "Pennsylvania"},
    {"RI", "Rhode Island"},  {"SC", "S. Carolina"}, {"SD", "S. Dakota"},
    {"TN", "Tennessee"},     {"TX", "Texas"},       {"UT", "Utah"},
    {"VT", "Vermont"},       {"VA", "Virginia"},    {"WA", "Washington"},
    {"WV", "W. Virginia"},   {"WI", "Wisconsin"},   {"WY", "Wyoming"},
    {"  ", "FOREIGN"},       {"??", "OOPS !"},
}};

// Codes are two printable characters: the row of each pair, the first of an equal code.
constexpr int kFirstPrintable = ' ';
constexpr int kPrintables = '~' - ' ' + 1;
// "AL" gives 33 * 95 + 44 = 3179; both characters must be printable, or the index leaves the
// array.
constexpr int PairIndex(char first, char second) {
    return (first - kFirstPrintable) * kPrintables + (second - kFirstPrintable);
}
constexpr bool IsPrintable(char c) {
    return c >= kFirstPrintable && c < kFirstPrintable + kPrintables;
}
constexpr auto kRowOfPair = [] {
    std::array<std::uint8_t, kPrintables * kPrintables> rows{};
    rows.fill(kStateRows - 1);
    // Starts at the last row but one, as the fill has already given the last. Running downwards
    // lets an earlier row overwrite a later one with the same code.
    for (int row = kStateRows - 1; row-- > 0;)
        rows[PairIndex(kTable[row].code[0], kTable[row].code[1])] = static_cast<std::uint8_t>(row);
    return rows;
}();

}  // namespace

const std::array<StateRow, kStateRows>& StateTable() {
    return kTable;
}

int FindStateRow(std::string_view code) {
    // An empty code gives the last row, not the "FOREIGN" row of two blanks; lower-case "al"
    // passes this test but is not in the table.
    if (code.size() != 2 || !IsPrintable(code[0]) || !IsPrintable(code[1])) return kStateRows - 1;
    return kRowOfPair[PairIndex(code[0], code[1])];
}

// row is not checked here and must lie in the table, as a row from FindStateRow does.
std::string StateName20(int row) {
    std::string name(StateTable()[row].name);
    name.resize(20, ' ');
    return name;
}

}  // namespace kestrel
