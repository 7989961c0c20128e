#include "reports/tally_table.hpp"

#include "shared/state_table.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kNoState = "  ";
constexpr std::string_view kUnknownName = "UNKNOWN";
constexpr std::string_view kDuplicateMarks = "DD";
constexpr int kNotCounted = -1;

}  // namespace

TallyTable::TallyTable() {
    entries_.reserve(kMostTallyEntries + 1);
    entries_.push_back({});
    for (int row = 0; !IsEndRow(row); ++row) {
        TallyEntry entry{std::string(StateTable()[row].code), StateName20(row)};
        if (entry.code == kNoState) entry.name.replace(0, kUnknownName.size(), kUnknownName);
        states_.emplace(entry.code, static_cast<int>(entries_.size()));
        entries_.push_back(std::move(entry));
    }
}

// The entry a contact counts under, or kNotCounted. Every entry after the states has two blanks
// as its code, so the first entry with the contact's code is its state's, or "UNKNOWN" for two
// blanks.
int TallyTable::EntryFor(std::string_view record) {
    auto state = states_.find(FieldText(record, contact_record::kState));
    if (state == states_.end()) return kNotCounted;
    int entry = state->second;
    std::string country = FieldText(record, contact_record::kCountry);
    if (entry != kUnknownEntry || IsBlankText(country)) return entry;
    if (auto known = countries_.find(country); known != countries_.end()) return known->second;
    if (Size() >= kMostTallyEntries) return kUnknownEntry;
    entries_.push_back({std::string(kNoState), country});
    return countries_[country] = Size();
}

void TallyTable::Count(std::string_view record, FieldSpan station) {
    if (IsBlankText(FieldText(record, station))) return;
    int number = EntryFor(record);
    if (number == kNotCounted) return;
    if (FieldText(record, contact_record::kQslMarks) == kDuplicateMarks) return;
    bool sent = FieldText(record, contact_record::kQslSent) == "Y";
    bool received = FieldText(record, contact_record::kQslReceived) == "Y";
    for (TallyEntry* entry : {&entries_[static_cast<std::size_t>(number)], &entries_[0]}) {
        ++entry->total;
        entry->sent += sent ? 1 : 0;
        entry->received += received ? 1 : 0;
    }
}

}  // namespace kestrel
