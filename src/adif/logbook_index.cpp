/*
 * Rebuilds the contact index in a fixed order, each step feeding the next: the contact file is
 * sorted, the sorted list is read back, a key tree is built from that list and the old key file's
 * bytes, and the resulting records are written. A sort or build that fails throws before any key
 * record is written here.
 */
#include "adif/logbook_index.hpp"

#include <algorithm>

#include "engine/draw_pace.hpp"
#include "engine/file_sort.hpp"
#include "engine/index_sort_scheme.hpp"
#include "engine/tree_build.hpp"
#include "platform/drives.hpp"
#include "platform/exit_status.hpp"
#include "platform/file_error.hpp"
#include "platform/text_items.hpp"
#include "shared/call_key.hpp"
#include "shared/data_files.hpp"
#include "shared/key_index.hpp"
#include "shared/sorted_list.hpp"

namespace kestrel {

bool RebuildIndexInOperation(Context& ctx) {
    std::optional<SortScheme> scheme = IndexSortScheme(
        kContactFile, [](std::string& record) { BuildCallKey(record, mode_letter::kAdd); });
    DrawPace pace(ctx);
    SortOutcome sorted = SortDataFile(ctx, *scheme, FileUpkeepMode::KeepUp, pace);
    if (sorted.result != SortResult::Sorted) {
        throw RunStopped("The index cannot be rebuilt: " + sorted.message, exit_status::kSoftware);
    }
    const std::optional<std::string> list =
        ReadTextFile(ctx.platform.drives.CurrentDirectoryFile(kSortedListName));
    OpenKeyFile(ctx);
    const std::size_t oldRecordLength = ctx.keys.format.RecordLength();
    const std::uint64_t oldLength = FileLength(ctx, kKeyFile);
    std::string old;
    // The record count is rounded up so that a partial last record is read too: 1000 bytes in
    // records of 300 take 4. The resize then cuts the text back to the file's exact length.
    ReadRecords(ctx, kKeyFile, 1,
                static_cast<std::size_t>((oldLength + oldRecordLength - 1) / oldRecordLength), old);
    old.resize(static_cast<std::size_t>(oldLength));
    const double count = ctx.st.recordCount[kContactFile];
    KeyTreeBuild build = BuildKeyTree(RecordNumberOf(count), list, std::move(old));
    if (build.result != TreeBuildResult::Built) {
        throw RunStopped("The index cannot be rebuilt: " + build.message, exit_status::kSoftware);
    }
    const std::size_t length = build.format.RecordLength();
    // The build changes the key records of the listed records alone, all of them up to count;
    // in a new form every record, and NUL ones over what is left of the old form's.
    std::size_t changed = std::min(static_cast<std::size_t>(count), build.keyFile.size() / length);
    // Worked out before ChangeKeyFileForm, as it compares with the old form. An old form that is
    // not known counts as not wide.
    const bool widened = build.format.wide && !(ctx.keys.format.wide && ctx.keys.formKnown);
    if (build.format != ctx.keys.format || !ctx.keys.formKnown) {
        ChangeKeyFileForm(ctx, build.format);
        // The longer of the new and old files decides: 1000 new bytes over 2500 old ones, in
        // records of 400, give 7 records, the tail filled with NULs.
        changed = std::max<std::size_t>(build.keyFile.size(), oldLength);
        changed = (changed + length - 1) / length;
        build.keyFile.resize(changed * length, '\0');
    }
    for (std::size_t record = 1; record <= changed; ++record) {
        // Records count from 1, so record 1 starts at byte 0.
        RecordBuffer(ctx, kKeyFile).assign(build.keyFile, (record - 1) * length, length);
        WriteRecord(ctx, kKeyFile, static_cast<RecordNumber>(record));
    }
    return widened;
}

}  // namespace kestrel
