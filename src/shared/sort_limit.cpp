#include "shared/sort_limit.hpp"

#include "platform/number_text.hpp"
#include "shared/data_files.hpp"
#include "shared/key_index.hpp"

namespace kestrel {

int MostSortedRecords() {
    return static_cast<int>(kKeyFileFormat.HighestLink());
}

std::optional<int> SortableCount(double recordCount) {
    auto count = WholeNumber(recordCount, 0, static_cast<std::uint64_t>(MostSortedRecords()));
    return count ? std::optional<int>(static_cast<int>(*count)) : std::nullopt;
}

std::string TooManyRecordsMessage(double recordCount) {
    return "Cannot sort" + NumberText(recordCount) + " records: an index holds" +
           NumberText(MostSortedRecords()) + " at most";
}

int MostSections() {
    return (MostSortedRecords() + kSectionSize - 1) / kSectionSize;
}

std::string SectionFileName(int section) {
    return "QXKEY0" + NumberText(section).substr(1) + ".key";
}

}  // namespace kestrel
