/*
 * Lists the files that belong to a logbook and finds whether a given path names one of them. An
 * entry holds a bare name and a kind of folder; OwnFilePath makes a path of it only when one is
 * compared, so the lists can be built without drives or a data path. LogbookFileNamedBy builds the
 * list afresh at each call, so a name added to LogbookFiles is checked for as well.
 */
#include "shared/own_files.hpp"

#include "platform/file_identity.hpp"
#include "platform/journal.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/field_store.hpp"
#include "shared/key_index.hpp"
#include "shared/rebuild_request.hpp"
#include "shared/sort_limit.hpp"
#include "shared/sorted_list.hpp"

namespace kestrel {

std::vector<OwnFile> SortWorkFiles() {
    std::vector<OwnFile> files{{std::string(kSortedListName), OwnFile::Folder::kCurrent}};
    // Sections count from 1 through the limit: a limit of 3 gives four entries with the sorted
    // list, whether or not the files exist.
    for (int section = 1; section <= MostSectionFiles(); ++section)
        files.push_back({SectionFileName(section), OwnFile::Folder::kData});
    return files;
}

std::vector<OwnFile> LogbookFiles() {
    std::vector<OwnFile> files;
    const auto data = [&files](std::string_view name) {
        files.push_back({std::string(name), OwnFile::Folder::kData});
    };
    for (int fileNumber : {kContactFile, kSetupFile, kCountyFile}) {
        // The result is dereferenced unchecked, so a file number added to this loop must have a
        // data file; a key file is optional.
        data(DataFileOf(fileNumber)->name);
        if (const auto keys = KeyFileOf(fileNumber)) data(keys->name);
        if (fileNumber != kSetupFile) data(DeletedListName(fileNumber));
    }
    data(kFieldStoreName);
    data(kJournalName);
    data(kCommitLockName);
    data(kRebuildMarkerName);
    for (OwnFile& work : SortWorkFiles())
        files.push_back(std::move(work));
    return files;
}

std::filesystem::path OwnFilePath(const Drives& drives, std::string_view dataPath,
                                  const OwnFile& file) {
    if (file.folder == OwnFile::Folder::kCurrent) return drives.CurrentDirectoryFile(file.name);
    return MatchFileName(drives.DataDirectory(dataPath), file.name);
}

std::optional<std::filesystem::path> LogbookFileNamedBy(const Drives& drives,
                                                        std::string_view dataPath,
                                                        const std::filesystem::path& path) {
    for (const OwnFile& file : LogbookFiles()) {
        std::filesystem::path own = OwnFilePath(drives, dataPath, file);
        // The path returned is the one built from the list, not the caller's spelling, so a
        // message can show the logbook's own name for the file.
        if (NamesSameFile(path, own)) return own;
    }
    return std::nullopt;
}

}  // namespace kestrel
