#include "reports/tally_table.hpp"

#include <algorithm>
#include <unordered_map>

#include "shared/state_table.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kNoState = "  ";
constexpr std::string_view kUnknownName = "UNKNOWN";
constexpr std::string_view kDuplicateMarks = "DD";
constexpr int kNotCounted = -1;

// The entry of a state code: the first row with the code, counted from 1 as the table's
// entries are; 0 for a code that is not in the table.
int StateEntry(std::string_view code) {
    static const std::unordered_map<std::string_view, int> entries = [] {
        std::unordered_map<std::string_view, int> byCode;
        for (int row = 0; !IsEndRow(row); ++row)
            byCode.emplace(StateTable()[row].code, row + 1);
        return byCode;
    }();
    const auto found = entries.find(code);
    return found == entries.end() ? 0 : found->second;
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
    if (auto known = countryEntries_.find(std::string(country)); known != countryEntries_.end()) {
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
