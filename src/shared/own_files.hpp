#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives.hpp"

// The files Kestrel keeps of a logbook, named once here from the names their routines give
// them, so that no output of Kestrel (an export, the printer file) can be one of them.
namespace kestrel {

struct OwnFile {
    enum class Folder {
        kData,     // under the data path, beside the contact file
        kCurrent,  // in the current folder
    };
    std::string name;
    Folder folder;
};

// The sort's work files: the sorted record list and the section files.
std::vector<OwnFile> SortWorkFiles();

// Every file of the logbook: the contact, key, deleted-entry and set-up files, the county file
// with its key file and list, the extension store, the rollback journal, the rebuild request
// and the sort's work files.
std::vector<OwnFile> LogbookFiles();

// Where file is for the drives and the data path, as the suite finds it; no folder is locked.
std::filesystem::path OwnFilePath(const Drives& drives, std::string_view dataPath,
                                  const OwnFile& file);

// The file of the logbook (its path) that path names in any way of naming it (see
// NamesSameFile), or nothing.
std::optional<std::filesystem::path> LogbookFileNamedBy(const Drives& drives,
                                                        std::string_view dataPath,
                                                        const std::filesystem::path& path);

}  // namespace kestrel
