#include "sort/kwrank2.hpp"

#include <filesystem>

#include "engine/draw_pace.hpp"
#include "engine/file_sort.hpp"
#include "engine/tree_build.hpp"
#include "platform/drives.hpp"
#include "platform/exit_status.hpp"
#include "platform/file_error.hpp"
#include "platform/file_replace.hpp"
#include "platform/number_text.hpp"
#include "platform/text_items.hpp"
#include "shared/data_files.hpp"
#include "shared/disk_swap.hpp"
#include "shared/key_index.hpp"
#include "shared/rebuild_request.hpp"
#include "shared/screen.hpp"
#include "shared/sort_limit.hpp"
#include "shared/sorted_list.hpp"
#include "shared/store_upkeep.hpp"

namespace kestrel {

namespace {

constexpr int kLevelColumn = 65;

RecordNumber RecordCountOf(const SharedState& st) {
    int file = st.fileSelector;
    return file >= 0 && file < kFileSlots
               ? RecordNumberOf(st.recordCount[static_cast<std::size_t>(file)])
               : 0;
}

void ShowBuilding(Context& ctx) {
    ClearLine(ctx, 25);
    MoveCursor(ctx, 25, 15);
    Print(ctx, " Building Binary Tree File, please ");
    PrintHighlighted(ctx, " WAIT ");
}

// "Level " and the level at row 25, column 65, at the pace the eye can follow.
class LevelDisplay {
public:
    explicit LevelDisplay(Context& ctx) : ctx_(ctx), pace_(ctx) {}

    void operator()(int level) {
        if (!pace_.Due()) return;
        PrintAt(ctx_, 25, kLevelColumn, "Level " + NumberText(level) + " ");
        pace_.Show();
    }

private:
    Context& ctx_;
    DrawPace pace_;
};

// How a build went: what was refused (the key file then kept as it was); or, the new key file
// in place, what the operator is to know of it, nothing when it is on stable storage, and
// whether it moved from the narrow form to the wide one.
struct TreeOutcome {
    std::string refused;
    std::string notice;
    bool widened = false;
};

// Builds the tree of the list into the key file of the key-file selector.
TreeOutcome BuildTree(Context& ctx) {
    auto kind = KeyFileOf(ctx.st.keyFileSelector);
    if (!kind) return {"File" + NumberText(ctx.st.keyFileSelector) + " has no key file", {}};
    const RecordNumber count = RecordCountOf(ctx.st);
    if (!SortableCount(count)) return {TooManyRecordsMessage(count), {}};
    Drives& drives = ctx.platform.drives;
    std::optional<std::string> list = ReadTextFile(drives.CurrentDirectoryFile(kSortedListName));
    std::filesystem::path keyPath = drives.DataFile(ctx.st.dataPath + std::string(kind->name));
    std::error_code error;
    std::optional<std::string> old = std::filesystem::exists(keyPath, error)
                                         ? ReadTextFile(keyPath)
                                         : std::optional<std::string>(std::string());
    if (!old) return {keyPath.filename().string() + " cannot be read", {}};
    ShowBuilding(ctx);
    LevelDisplay levels(ctx);
    KeyTreeBuild build = BuildKeyTree(count, list, std::move(*old), std::ref(levels));
    if (build.result != TreeBuildResult::Built) return {build.message, {}};
    return {{}, ReplaceFile(keyPath, build.keyFile).Notice(), build.widened};
}

// Whether the logbook still asks for the rebuild, for the operator: "; " and what it does.
std::string AskedAgain(Context& ctx) {
    if (ctx.st.keyFileSelector != kContactFile || !IndexRebuildRequested(ctx)) return {};
    return "; " + std::string(kRebuildAskedAgain);
}

// The key file could not be written: it is kept as it was, a logbook keeps its request for the
// rebuild, and control goes back to the menu.
Transfer StopBuild(Context& ctx, const FileError& error) {
    ShowSortFailure(ctx, error, "The key file is kept as it was" + AskedAgain(ctx));
    ctx.st.actionCode = action_code::kNothing;
    DiskSwapPrompt(ctx);
    return HandOver(ctx.st, "kwhub");
}

// The logbook's extension store made sound for the contacts the index now holds; what it met
// is told, and a failure leaves the store as it was.
void TidyStore(Context& ctx) {
    std::string note;
    try {
        note = TidyingNote(TidyFieldStore(ctx));
    } catch (const FileError& error) {
        note = "The extension store is kept as it was: " + std::string(error.what());
    }
    if (!note.empty()) ShowFileNotice(ctx, note);
}

}  // namespace

Transfer Kwrank2Main(Context& ctx) {
    if (IsColdStart(ctx.st)) return StartAfresh("kwstart");
    if (ctx.st.fileSelector >= kCountyFile) ctx.swap.disketteName = kCountyDiskette;
    DiskSwapPrompt(ctx);
    TreeOutcome built;
    try {
        built = BuildTree(ctx);
    } catch (const FileError& error) {
        return StopBuild(ctx, error);
    }
    const bool rebuilt = built.refused.empty();
    // A key file that a power cut may yet take back keeps the logbook's request for the rebuild.
    if (rebuilt && built.notice.empty() && ctx.st.keyFileSelector == kContactFile)
        IndexRebuildDone(ctx);
    DiskSwapPrompt(ctx);
    if (rebuilt) {
        ClearScreen(ctx);
        Print(ctx, "File is Sorted ... ");
        if (built.widened) ShowFileNotice(ctx, kNowWideNotice);
        if (!built.notice.empty()) ShowFileNotice(ctx, built.notice + AskedAgain(ctx));
        if (ctx.st.keyFileSelector == kContactFile) TidyStore(ctx);
    } else {
        ctx.st.actionCode = action_code::kNothing;
        ShowRefusal(ctx, built.refused, "The key file is kept as it was");
    }
    switch (ctx.st.actionCode) {
        case action_code::kTotals:
            CloseAll(ctx);
            return EndRun(exit_status::kOk);
        case action_code::kRebuildThenLogbook:
            return HandOver(ctx.st, "kwdesk");
        case action_code::kRebuildThenMenu:
            return HandOver(ctx.st, "kwhub");
        default:
            return HandOver(ctx.st, "kwrank0");
    }
}

}  // namespace kestrel
