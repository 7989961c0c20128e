/*
 * Resolves the paths that a change to the logbook would write and asks WriteRefusal about them in
 * a fixed order. The first nonzero code ends the search and goes into the returned FileError with
 * its path.
 */
#include "shared/read_only.hpp"

#include <filesystem>
#include <string>

#include "platform/drives.hpp"
#include "platform/write_access.hpp"
#include "shared/context.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/key_index.hpp"

namespace kestrel {

std::optional<FileError> ReadOnlyRefusal(Context& ctx) {
    auto pathOf = [&ctx](std::string_view name) {
        return ctx.platform.drives.DataFile(ctx.st.dataPath + std::string(name));
    };
    const std::filesystem::path contacts = pathOf(DataFileOf(kContactFile)->name);
    // The folder is taken from the resolved contact path, so it is the one DataFile chose, not the
    // text of dataPath.
    const std::filesystem::path paths[] = {
        contacts.parent_path(), contacts, pathOf(KeyFileOf(kContactFile)->name),
        pathOf(DeletedListName(kContactFile)), pathOf(DataFileOf(kSetupFile)->name)};
    for (const std::filesystem::path& path : paths) {
        if (int refused = WriteRefusal(path))
            return FileError(path, "the logbook is read-only: cannot write", refused);
    }
    return std::nullopt;
}

}  // namespace kestrel
