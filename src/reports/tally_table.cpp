#include "reports/tally_table.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "shared/state_table.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kNoState = "  ";
constexpr std::string_view kUnknownName = "UNKNOWN";
constexpr std::string_view kDuplicateMarks = "DD";
constexpr int kNotCounted = -1;

constexpr int kCodeSymbols = 27;  // A to Z and the blank

// The place of a two-character code among all pairs of capital letters and blanks, or -1 for a
// code with any other character.
int CodeSlot(std::string_view code) {
    auto symbol = [](char c) {
        return c >= 'A' && c <= 'Z' ? c - 'A' : c == ' ' ? kCodeSymbols - 1 : -1;
    };
    const int first = symbol(code[0]);
    const int second = symbol(code[1]);
    return first < 0 || second < 0 ? -1 : first * kCodeSymbols + second;
}

// The entry of a state code: the first row with the code, counted from 1 as the table's
// entries are; 0 for a code that is not in the table. The table's codes are capital letters
// and blanks, so an array over those pairs answers at once.
int StateEntry(std::string_view code) {
    static const std::array<std::uint8_t, kCodeSymbols* kCodeSymbols> entries = [] {
        std::array<std::uint8_t, kCodeSymbols * kCodeSymbols> bySlot{};
        for (int row = 0; !IsEndRow(row); ++row) {
            const int slot = CodeSlot(StateTable()[static_cast<std::size_t>(row)].code);
            if (slot >= 0 && bySlot[static_cast<std::size_t>(slot)] == 0)
                bySlot[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(row + 1);
        }
        return bySlot;
    }();
    const int slot = CodeSlot(code);
    return slot < 0 ? 0 : entries[static_cast<std::size_t>(slot)];
}

// The text of a field of a record at least as long as the field reaches.
std::string_view FieldIn(std::string_view record, FieldSpan span) {
    return record.substr(span.Offset(), static_cast<std::size_t>(span.length));
}

}  // namespace

TallyTable::TallyTable() {
    entries_.reserve(kMostTallyEntries + 1);
    entries_.push_back({});
    for (int row = 0; !IsEndRow(row); ++row) {
        TallyEntry entry{std::string(StateTable()[row].code), StateName20(row)};
        if (entry.code == kNoState) entry.name.replace(0, kUnknownName.size(), kUnknownName);
        entries_.push_back(std::move(entry));
    }
}

// The entry a contact counts under, or kNotCounted. Every entry after the states has two blanks
// as its code, so the first entry with the contact's code is its state's, or "UNKNOWN" for two
// blanks.
int TallyTable::EntryFor(std::string_view record) {
    const int entry = StateEntry(FieldIn(record, contact_record::kState));
    if (entry == 0) return kNotCounted;
    std::string_view country = FieldIn(record, contact_record::kCountry);
    if (entry != kUnknownEntry || IsBlankText(country)) return entry;
    if (auto known = countryEntries_.find(country); known != countryEntries_.end()) {
        return known->second;
    }
    if (Size() >= kMostTallyEntries) return kUnknownEntry;
    entries_.push_back({std::string(kNoState), std::string(country)});
    countryEntries_.emplace(country, Size());
    return Size();
}

void TallyTable::Count(std::string_view record, FieldSpan station) {
    // What lies past the end of a short record reads as blanks.
    const auto reach = static_cast<std::size_t>(
        std::max<int>(static_cast<int>(contact_record::kLength), station.End()));
    if (record.size() < reach) {
        std::string whole(record);
        whole.resize(reach, ' ');
        return Count(whole, station);
    }
    if (IsBlankText(FieldIn(record, station))) return;
    int number = EntryFor(record);
    if (number == kNotCounted) return;
    if (FieldIn(record, contact_record::kQslMarks) == kDuplicateMarks) return;
    bool sent = FieldIn(record, contact_record::kQslSent) == "Y";
    bool received = FieldIn(record, contact_record::kQslReceived) == "Y";
    for (TallyEntry* entry : {&entries_[static_cast<std::size_t>(number)], &entries_[0]}) {
        ++entry->total;
        entry->sent += sent ? 1 : 0;
        entry->received += received ? 1 : 0;
    }
}

}  // namespace kestrel
