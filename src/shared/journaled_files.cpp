#include "shared/journaled_files.hpp"

#include <string>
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

CoveredFile KeyFile(int selector) {
    return {std::string(KeyFileOf(selector)->name), kKeyFileFormat.RecordLength()};
}

CoveredFile DeletedList(int fileNumber) {
    return {DeletedListName(fileNumber), kDeletedListRecordLength};
}

}  // namespace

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
