/*
 * Builds the index sort's scheme by file number: one function takes the key from a record, another
 * judges the record and may change it in place.
 */
#include "engine/index_sort_scheme.hpp"

#include "shared/data_files.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

namespace {

// The station is tested first, so a record without one is skipped even when its key field still
// holds text.
Verdict JudgeContact(std::string& record, const KeyRepair& repairKey) {
    if (IsBlankField(record, contact_record::kStation)) return Verdict::SkipAsDeleted;
    if (!IsBlankField(record, contact_record::kCallKey)) return Verdict::Accept;
    // An empty repairKey throws std::bad_function_call here, at the first contact that needs a
    // key, not when the scheme is built.
    repairKey(record);
    return Verdict::Repaired;
}

}  // namespace

std::optional<SortScheme> IndexSortScheme(int fileSelector, KeyRepair repairKey) {
    if (fileSelector == kContactFile) {
        return SortScheme{
            [](std::string_view record) { return FieldText(record, contact_record::kCallKey); },
            [repair = std::move(repairKey)](RecordNumber, std::string& record) {
                return JudgeContact(record, repair);
            },
            kIndexSortText};
    }
    if (fileSelector == kCountyFile) {
        return SortScheme{
            [](std::string_view record) { return FieldText(record, county_record::kKey); },
            [](RecordNumber, std::string& record) {
                // Judges without changing the record; repairKey plays no part for this file.
                return IsBlankField(record, county_record::kKey) ? Verdict::SkipAsDeleted
                                                                 : Verdict::Accept;
            },
            kIndexSortText};
    }
    return std::nullopt;
}

}  // namespace kestrel
