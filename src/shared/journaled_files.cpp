#include "shared/journaled_files.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/field_store.hpp"
#include "shared/key_index.hpp"

namespace kestrel {

namespace {

CoveredFile DataFile(int fileNumber) {
    const DataFileKind kind = *DataFileOf(fileNumber);
    return {std::string(kind.name), kind.recordLength};
}

// Cut at the narrow form's records whichever form it holds, so that a journal reads the same
// before and after a move to the wide form; bounded by the wide form's largest file.
CoveredFile KeyFile(int selector) {
    return {std::string(KeyFileOf(selector)->name), kKeyFileFormat.RecordLength(),
            static_cast<std::uint64_t>(MostIndexedRecords()) * kWideKeyFileFormat.RecordLength()};
}

CoveredFile DeletedList(int fileNumber) {
    return {DeletedListName(fileNumber), kDeletedListRecordLength};
}

}  // namespace

std::size_t JournalRecordLength(std::string_view name, std::size_t recordLength) {
    for (const CoveredFile& file : JournaledFiles()) {
        if (file.name.size() == name.size() &&
            std::equal(name.begin(), name.end(), file.name.begin(),
                       [](unsigned char a, unsigned char b) {
                           return std::tolower(a) == std::tolower(b);
                       })) {
            return file.recordLength;
        }
    }
    return recordLength;
}

JournalCoverage JournaledFiles() {
    static const std::vector<CoveredFile> files = {
        DataFile(kContactFile),    KeyFile(kContactFile),
        DeletedList(kContactFile), DataFile(kSetupFile),
        DataFile(kCountyFile),     KeyFile(kCountyFile),
        DeletedList(kCountyFile),  {std::string(kFieldStoreName), kFieldStoreBlock},
    };
    return files;
}

Drives::Config WithJournaledFiles(Drives::Config config) {
    config.journaled = JournaledFiles();
    return config;
}

}  // namespace kestrel
