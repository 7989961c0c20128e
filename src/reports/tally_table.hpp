#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/record_layout.hpp"

// The QSL totals: contacts counted by the worked station's state, or by country for stations
// outside the states, with how many of them had a QSL card sent and received.
namespace kestrel {

// Entries 1 to 51 the states, 52 "UNKNOWN", then the countries: 480 at most.
inline constexpr int kMostTallyEntries = 480;
inline constexpr int kUnknownEntry = 52;

struct TallyEntry {
    std::string code;  // a state code, or two blanks
    std::string name;  // 20 characters for a state, 15 for a country
    int total = 0;
    int sent = 0;      // of the total, QSL sent "Y"
    int received = 0;  // of the total, QSL received "Y"
};

class TallyTable {
public:
    // The states of the state table with "UNKNOWN" in the place of the foreign row, every
    // count 0.
    TallyTable();

    // Counts a contact record whose Station Worked lies at station. Left out: a deleted record
    // (blank Station Worked), a state code that is not in the table, a duplicate ("DD"). A
    // contact without a state counts under its country, which gets an entry when first met
    // (while there is room; under "UNKNOWN" after that), or under "UNKNOWN" without a country.
    // A duplicate's country keeps the entry it was given.
    void Count(std::string_view record, FieldSpan station);

    // Entries 1 to Size(); entry 0 holds the overall totals.
    int Size() const { return static_cast<int>(entries_.size()) - 1; }
    const TallyEntry& Entry(int number) const { return entries_[static_cast<std::size_t>(number)]; }

private:
    int EntryFor(std::string_view record);

    std::vector<TallyEntry> entries_;
    // The countries' entries by their text, looked up with the record's own text.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> countryEntries_;
};

}  // namespace kestrel
