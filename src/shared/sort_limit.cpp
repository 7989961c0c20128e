/*
 * Bounds a sort: which record counts it takes, what is said of the others, and when its sections
 * go to files and under which names.
 */
#include "shared/sort_limit.hpp"

#include "platform/number_text.hpp"
#include "shared/key_index.hpp"

namespace kestrel {

RecordNumber MostSortedRecords() {
    return MostIndexedRecords();
}

std::optional<RecordNumber> SortableCount(RecordNumber count, RecordNumber most) {
    return count >= 0 && count <= most ? std::optional<RecordNumber>(count) : std::nullopt;
}

std::string TooManyRecordsMessage(RecordNumber count, RecordNumber most, std::string_view holder) {
    return "Cannot sort" + NumberText(static_cast<double>(count)) +
           " records: " + std::string(holder) + " holds" + NumberText(static_cast<double>(most)) +
           " at most";
}

bool WritesSectionFiles(RecordNumber count) {
    return count >= kSectionSize && count <= kMostRecordsInSectionFiles;
}

int MostSectionFiles() {
    // Rounded up, so that a part-filled last section counts: (9999 + 999) / 1000 = 10.
    return static_cast<int>((kMostRecordsInSectionFiles + kSectionSize - 1) / kSectionSize);
}

std::string SectionFileName(int section) {
    // NumberText puts a blank before the number, which substr(1) drops.
    return "QXKEY0" + NumberText(section).substr(1) + ".key";
}

}  // namespace kestrel
