#include "shared/rebuild_request.hpp"

#include <filesystem>

#include "platform/drives.hpp"
#include "platform/file_error.hpp"
#include "platform/file_replace.hpp"
#include "platform/io_counters.hpp"

namespace kestrel {

namespace fs = std::filesystem;

namespace {

fs::path MarkerPath(Context& ctx) {
    return ctx.platform.drives.DataFile(ctx.st.dataPath + std::string(kRebuildMarkerName));
}

}  // namespace

void RequestIndexRebuild(Context& ctx) {
    const fs::path path = MarkerPath(ctx);
    std::error_code error;
    if (fs::exists(path, error)) return;
    Replaced marker =
        ReplaceFile(path, "Kestrel: the index HCONTACT.KEY is to be rebuilt (SF at the menu).\r\n");
    // A request that a power cut may take away is no request to rely on.
    if (!marker.Durable()) throw *marker.folderFailure;
}

bool IndexRebuildRequested(Context& ctx) {
    std::error_code error;
    return fs::exists(MarkerPath(ctx), error);
}

void IndexRebuildDone(Context& ctx) {
    const fs::path path = MarkerPath(ctx);
    std::error_code error;
    NoteFileEvent(FileEvent::kWrite);
    if (!fs::remove(path, error)) {
        if (error) throw FileError(path, "cannot remove", error.value());
        return;
    }
    // A removal a power cut may undo asks for one rebuild more; nothing is lost by it.
    try {
        SyncDirectory(path.parent_path());
    } catch (const FileError&) {
    }
}

}  // namespace kestrel
