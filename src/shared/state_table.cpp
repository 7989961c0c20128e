#include "shared/state_table.hpp"

#include <string>

namespace kestrel {

const std::array<StateRow, kStateRows>& StateTable() {
    static constexpr std::array<StateRow, kStateRows> table = {{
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
    return table;
}

int FindStateRow(std::string_view code) {
    int row = 0;
    while (!IsEndRow(row) && StateTable()[row].code != code)
        ++row;
    return row;
}

std::string StateName20(int row) {
    std::string name(StateTable()[row].name);
    name.resize(20, ' ');
    return name;
}

}  // namespace kestrel
