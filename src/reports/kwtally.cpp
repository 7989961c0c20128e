#include "reports/kwtally.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "reports/report_numbers.hpp"
#include "reports/tally_display.hpp"
#include "reports/tally_table.hpp"
#include "shared/data_files.hpp"
#include "shared/disk_swap.hpp"
#include "shared/layout_fitness.hpp"
#include "shared/screen.hpp"
#include "shared/screen_layout.hpp"

namespace kestrel {

namespace {

// The tally tells a deleted record by the contact layout's field 1, Station Worked, which must
// lie where every program reads it.
constexpr FieldNeed kTallyLayoutNeeds[] = {{1, "Station Worked", contact_record::kStation}};

// Records are read 256 at a time, 64 KB.
constexpr std::uint64_t kBlockRecords = 256;

// The records to count: the record-count slot, but no further than the file reaches (records
// past its end would read as deleted ones).
std::uint64_t RecordsToCount(Context& ctx) {
    CountRecords(ctx, kContactFile);
    auto inFile = FileLength(ctx, kContactFile) / contact_record::kLength;
    auto slot = WholeNumber(ctx.st.recordCount[kContactFile], 0, inFile);
    return slot ? *slot : inFile;
}

TallyTable LoadStateArray(Context& ctx) {
    ClearScreen(ctx);
    Print(ctx, "Loading State Array ... ");
    ctx.screen.NewLine();
    TallyTable table;
    for (int entry = 1; entry <= table.Size(); ++entry)
        PrintRunningNumber(ctx, entry);
    ctx.screen.NewLine();
    return table;
}

// One pass in record order, the records read a block at a time.
void CountContacts(Context& ctx, TallyTable& table, FieldSpan station) {
    Print(ctx, "Counting Contacts ... ");
    ctx.screen.NewLine();
    const std::uint64_t records = RecordsToCount(ctx);
    std::string block;
    for (std::uint64_t first = 1; first <= records; first += kBlockRecords) {
        const auto count = static_cast<std::size_t>(std::min(kBlockRecords, records - first + 1));
        ReadRecords(ctx, kContactFile, first, count, block);
        for (std::size_t i = 0; i < count; ++i) {
            PrintRunningNumber(ctx, static_cast<long>(first + i));
            table.Count(std::string_view(block).substr(i * contact_record::kLength,
                                                       contact_record::kLength),
                        station);
        }
        ShowProgress(ctx);
    }
}

}  // namespace

Transfer KwtallyMain(Context& ctx) {
    if (IsColdStart(ctx.st)) return StartAfresh("kwstart");
    ctx.st.fileSelector = kContactFile;
    LoadLayout(ctx);
    RequireLayout(ctx, "kwtally", kTallyLayoutNeeds, MisfitStops::kProgram);
    const FieldSpan station = contact_record::kStation;
    DiskSwapPrompt(ctx);
    OpenDataFile(ctx, kContactFile);
    if (FileLength(ctx, kContactFile) > 1) {
        TallyTable table = LoadStateArray(ctx);
        CountContacts(ctx, table, station);
        ShowTallyPages(ctx, table);
        ClearLine(ctx, 25);
        Print(ctx, std::string(30, ' '));
        PrintHighlighted(ctx, " .... OK .... ");
    }
    DiskSwapPrompt(ctx);
    return HandOver(ctx.st, ctx.st.actionCode == action_code::kFromMenu ? "kwhub" : "kwdesk");
}

}  // namespace kestrel
