#include "reports/kwlist.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/drives.hpp"
#include "platform/printer.hpp"
#include "platform/text_items.hpp"
#include "reports/logbook_pages.hpp"
#include "reports/print_trap.hpp"
#include "reports/report_numbers.hpp"
#include "shared/data_files.hpp"
#include "shared/disk_swap.hpp"
#include "shared/print_job.hpp"
#include "shared/screen.hpp"
#include "shared/sorted_list.hpp"

namespace kestrel {

namespace {

constexpr int kNoticeRoom = 79 - 17;  // line 25 less the press-Enter notice

// The sorted record list from the current folder. A list that is not there is looked for
// again as often as the operator asks; given up, it counts as one that cannot be read.
SortedListReading ReadList(Context& ctx, int recordCount) {
    std::filesystem::path path = ctx.platform.drives.CurrentDirectoryFile(kSortedListName);
    while (!std::filesystem::exists(path)) {
        if (!AskForProperDiskette(ctx)) return ReadSortedList(std::nullopt, recordCount);
        path = ctx.platform.drives.CurrentDirectoryFile(kSortedListName);
    }
    return ReadSortedList(ReadTextFile(path), recordCount);
}

void TellReportEnded(Context& ctx, const std::string& why) {
    ClearLine(ctx, 25);
    Bell(ctx);
    Print(ctx, why.substr(0, kNoticeRoom));
    ShowPressEnter(ctx);
    WaitKey(ctx);
}

// True when a key was typed while printing and it was Esc.
bool EscTyped(Context& ctx) {
    return PollKey(ctx) && ctx.keyIn == ctx.st.escKey;
}

// The records of the list, 1 to the highest it names, read in as few reads as the system
// allows rather than one at a time in the list's order; false when the operator gave up on a
// missing file.
bool ReadListedRecords(Context& ctx, const SortedListReading& list, std::string& records) {
    if (!list.Sound() || list.records.empty()) return true;
    const auto highest =
        static_cast<std::size_t>(*std::max_element(list.records.begin(), list.records.end()));
    return UnderFileTrap(ctx, list_error_place::kContactRecord,
                         [&] { ReadRecords(ctx, kContactFile, 1, highest, records); });
}

std::string_view RecordOf(const std::string& records, int record) {
    return std::string_view(records).substr(
        static_cast<std::size_t>(record - 1) * contact_record::kLength, contact_record::kLength);
}

// A report abandoned at the printer check hands control to kwdesk.
Transfer Abandoned(Context& ctx) {
    return HandOver(ctx.st, "kwdesk");
}

// Prints the report; a hand-over when the operator abandons it at the printer check.
std::optional<Transfer> PrintReport(Context& ctx, const std::string& title) {
    const bool withNote = AskOnLastLine(ctx, "Print 10-10# & NOTE line    ") == Answer::Yes;
    ClearScreen(ctx);
    Print(ctx, "Beginning Report Print .... to ABORT, press ESC ...");
    ctx.screen.NewLine();
    ctx.st.fileSelector = kContactFile;
    if (!UnderFileTrap(ctx, list_error_place::kContactFile, [&ctx] { OpenDataFile(ctx); }))
        return std::nullopt;
    if (FileLength(ctx, kContactFile) <= 1) return std::nullopt;
    CountRecords(ctx, kContactFile);

    Printer& printer = StartPrintJob(ctx, kPrintWidth);
    // Once the report is abandoned, the lines the pages go on to lay out are not printed.
    bool abandoned = false;
    ReportPages pages(ctx.st.reportHeading, title, ctx.platform.clock.Today(),
                      [&ctx, &printer, &abandoned](std::string_view line) {
                          if (abandoned) return;
                          abandoned = PrintOrCheckPrinter(ctx, [&] {
                                          return printer.PrintLine(line);
                                      }) == PrintOutcome::kAbandoned;
                      });
    pages.StartPage();
    if (abandoned) return Abandoned(ctx);
    const auto count = WholeNumber(ctx.st.recordCount[kContactFile], 0, kMaxFileBytes);
    SortedListReading list = ReadList(ctx, count ? static_cast<int>(*count) : 0);
    std::string records;
    const bool read = ReadListedRecords(ctx, list, records);
    if (!list.Sound()) pages.PrintNotice(list.fault);
    // The list's end mark is taken in turn after its last record, as it is read.
    for (std::size_t i = 0; read && list.Sound() && !abandoned && i <= list.records.size(); ++i) {
        int record = i < list.records.size() ? list.records[i] : 0;
        ctx.st.currentRecord[kContactFile] = record;
        PrintRunningNumber(ctx, record);
        if (EscTyped(ctx)) {
            pages.PrintNotice("ABORTED");
            break;
        }
        if (record == 0) break;
        std::string_view contact = RecordOf(records, record);
        if (IsEmptyRecord(kContactFile, contact)) continue;
        pages.PrintContact(contact, withNote);
    }
    pages.EndPage();
    if (abandoned) return Abandoned(ctx);
    if (PrintOrCheckPrinter(ctx, [&ctx, &printer] { return EndPrintJob(ctx, printer); }) ==
        PrintOutcome::kAbandoned)
        return Abandoned(ctx);
    if (!list.Sound()) TellReportEnded(ctx, list.fault);
    return std::nullopt;
}

}  // namespace

Transfer KwlistMain(Context& ctx) {
    if (IsColdStart(ctx.st)) return StartAfresh("kwstart");
    ctx.st.reportHeading = ReportHeading(ctx.st.setupCopy);
    const std::string title = ReportTitle(ctx.st.handOffText, ctx.st.secondNumber);
    if (AskOnLastLine(ctx, "Print REGULAR TYPE Logbook  ") != Answer::Yes)
        return HandOver(ctx.st, "kwlistx");
    DiskSwapPrompt(ctx);
    if (std::optional<Transfer> abandoned = PrintReport(ctx, title)) return *abandoned;
    DiskSwapPrompt(ctx);
    return HandOver(ctx.st, "kwhub");
}

}  // namespace kestrel
