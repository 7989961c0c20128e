#include "reports/tally_table.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "shared/state_table.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kNoState = "  ";
constexpr std::string_view kUnknownName = "UNKNOWN";
constexpr std::string_view kDuplicateMarks = "DD";
constexpr int kNotCounted = -1;

std::size_t CodeIndex(std::string_view code) {
    return static_cast<std::size_t>(static_cast<unsigned char>(code[0])) << 8 |
           static_cast<unsigned char>(code[1]);
}

// The entry of every two-byte state code, found at once: the first row with the code, counted
// from 1 as the table's entries are; 0 for a code that is not in the table.
const std::vector<std::int16_t>& StateEntries() {
    static const std::vector<std::int16_t> entries = [] {
        std::vector<std::int16_t> byCode(1 << 16, 0);
        for (int row = 0; !IsEndRow(row); ++row) {
            std::int16_t& entry = byCode[CodeIndex(StateTable()[row].code)];
            if (entry == 0) entry = static_cast<std::int16_t>(row + 1);
        }
        return byCode;
    }();
    return entries;
}

// The text of a field of a record at least as long as the field reaches.
std::string_view FieldIn(std::string_view record, FieldSpan span) {
    return record.substr(span.Offset(), static_cast<std::size_t>(span.length));
}

}  // namespace

std::int16_t& TallyTable::CountrySlot(std::string_view country) {
    std::uint64_t hash = country.size();
    for (std::size_t at = 0; at < country.size(); at += 8) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, country.data() + at, std::min<std::size_t>(8, country.size() - at));
        hash = (hash ^ chunk) * 0x9E3779B97F4A7C15u;
    }
    const std::size_t mask = countrySlots_.size() - 1;
    for (std::size_t slot = (hash >> 40) & mask;; slot = (slot + 1) & mask) {
        std::int16_t& entry = countrySlots_[slot];
        if (entry == 0 || entries_[static_cast<std::size_t>(entry)].name == country) return entry;
    }
}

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
    int entry = StateEntries()[CodeIndex(FieldIn(record, contact_record::kState))];
    if (entry == 0) return kNotCounted;
    std::string_view country = FieldIn(record, contact_record::kCountry);
    if (entry != kUnknownEntry || IsBlankText(country)) return entry;
    std::int16_t& slot = CountrySlot(country);
    if (slot != 0) return slot;
    if (Size() >= kMostTallyEntries) return kUnknownEntry;
    entries_.push_back({std::string(kNoState), std::string(country)});
    slot = static_cast<std::int16_t>(Size());
    return slot;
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
