#include "sort/kwrank5.hpp"

#include "engine/file_sort.hpp"
#include "engine/index_sort_scheme.hpp"
#include "platform/file_error.hpp"
#include "platform/number_text.hpp"
#include "shared/all_or_nothing.hpp"
#include "shared/call_key.hpp"
#include "shared/data_files.hpp"
#include "shared/disk_swap.hpp"
#include "shared/rebuild_request.hpp"

namespace kestrel {

namespace {

// The file the action code asks for; any other code leaves the selectors as handed over.
void ChooseFile(SharedState& st) {
    switch (st.actionCode) {
        case action_code::kRebuildThenMenu:
        case action_code::kRebuildThenLogbook:
            st.fileSelector = st.keyFileSelector = kContactFile;
            break;
        case action_code::kTotals:
            st.fileSelector = st.keyFileSelector = kCountyFile;
            break;
        default:
            break;
    }
}

// A contact with a call but no key gets the key of its call, built in the record work string.
KeyRepair RepairThroughWorkString(Context& ctx) {
    return [&ctx](std::string& record) {
        ctx.st.recordWork = record;
        BuildCallKey(ctx.st.recordWork, ctx.st.modeLetter);
        record = ctx.st.recordWork;
    };
}

Transfer HandOn(Context& ctx, std::string_view program) {
    DiskSwapPrompt(ctx);
    return HandOver(ctx.st, program);
}

// Sorts the file of the file selector into the sorted list; its repairs (the new deleted-entry
// list, the keys mended) are one operation, written once the sort is done, or not at all.
SortOutcome SortAndRepair(Context& ctx, const SortScheme& scheme) {
    DrawPace pace(ctx);
    AllOrNothing repairs(ctx);
    SortOutcome outcome = SortDataFile(ctx, scheme, FileUpkeepMode::KeepUp, pace);
    if (outcome.result == SortResult::Sorted) repairs.Commit();
    return outcome;
}

// A file the system refused on the way: the repairs were not written, the work files are
// removed, and control goes back to the menu. A logbook keeps its request for the rebuild on
// disk, so its next start asks for the rebuild again.
Transfer StopRebuild(Context& ctx, const FileError& error, bool logbook) {
    RemoveSortWorkFiles(ctx);
    ShowSortFailure(ctx, error,
                    logbook && IndexRebuildRequested(ctx)
                        ? "Nothing was changed; " + std::string(kRebuildAskedAgain)
                        : std::string("The key file and the deleted-entry list are kept as they "
                                      "were"));
    ctx.st.actionCode = action_code::kNothing;
    return HandOn(ctx, "kwhub");
}

}  // namespace

Transfer Kwrank5Main(Context& ctx) {
    if (IsColdStart(ctx.st)) return StartAfresh("kwstart");
    ChooseFile(ctx.st);
    const int file = ctx.st.fileSelector;
    auto scheme = IndexSortScheme(file, RepairThroughWorkString(ctx));
    if (!scheme) {
        ShowRefusal(ctx, "File" + NumberText(file) + " has no index to rebuild",
                    "Nothing was changed");
        return HandOver(ctx.st, "kwrank0");
    }
    if (file >= kCountyFile) ctx.swap.disketteName = kCountyDiskette;
    DiskSwapPrompt(ctx);
    // The logbook's rebuild is asked for on disk until kwrank2 has replaced the key file, so a
    // rebuild cut short is done again when the logbook next starts.
    const bool logbook = file == kContactFile;
    SortOutcome outcome;
    try {
        if (logbook) RequestIndexRebuild(ctx);
        outcome = SortAndRepair(ctx, *scheme);
    } catch (const FileError& error) {
        return StopRebuild(ctx, error, logbook);
    }
    CloseAll(ctx);
    // A file that cannot be sorted, or has nothing to sort, is not asked for again: each start
    // of the logbook would meet the same refusal.
    if (logbook && outcome.result != SortResult::Sorted) IndexRebuildDone(ctx);
    switch (outcome.result) {
        case SortResult::Sorted:
            ctx.st.fileSelector = static_cast<std::int16_t>(file);
            return HandOn(ctx, "kwrank2");
        case SortResult::Empty:
            break;
        case SortResult::TooManyRecords:
            ShowRefusal(ctx, outcome.message,
                        "The key file and the deleted-entry list are kept as they were");
            ctx.st.actionCode = action_code::kNothing;
            break;
    }
    return HandOn(ctx, "kwhub");
}

}  // namespace kestrel
