#include "reports/kwlist.hpp"

#include <filesystem>
#include <optional>
#include <string>

#include "engine/file_sort.hpp"
#include "platform/printer.hpp"
#include "platform/text_items.hpp"
#include "reports/listed_records.hpp"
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

// The sorted record list where the sort wrote it. A list that is not there is looked for
// again as often as the operator asks; given up, it counts as one that cannot be read.
SortedListReading ReadList(Context& ctx, int recordCount) {
    std::filesystem::path path = SortedListPath(ctx);
    while (!std::filesystem::exists(path)) {
        if (!AskForProperDiskette(ctx)) return ReadSortedList(std::nullopt, recordCount);
        path = SortedListPath(ctx);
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
    if (!list.Sound()) pages.PrintNotice(list.fault);
    ListedRecords listed(ctx, list.records);
    // The list's end mark is taken in turn after its last record, as it is read.
    for (std::size_t i = 0; list.Sound() && !abandoned && i <= list.records.size(); ++i) {
        const RecordNumber record = i < list.records.size() ? list.records[i] : 0;
        ctx.st.currentRecord[kContactFile] = BlockNumber(record);
        PrintRunningNumber(ctx, record);
        if (EscTyped(ctx)) {
            pages.PrintNotice("ABORTED");
            break;
        }
        if (record == 0) break;
        if (!listed.Holds(i) &&
            !UnderFileTrap(ctx, list_error_place::kContactRecord, [&] { listed.Read(i); }))
            break;
        const std::string_view contact = listed.Held(i);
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

Transfer PrintLogbook(Context& ctx) {
    ctx.st.reportHeading = ReportHeading(ctx.st.setupCopy);
    const std::string title = ReportTitle(ctx.st.handOffText, ctx.st.secondNumber);
    if (AskOnLastLine(ctx, "Print REGULAR TYPE Logbook  ") != Answer::Yes)
        return HandOver(ctx.st, "kwlistx");
    DiskSwapPrompt(ctx);
    if (std::optional<Transfer> abandoned = PrintReport(ctx, title)) return *abandoned;
    DiskSwapPrompt(ctx);
    return HandOver(ctx.st, "kwhub");
}

}  // namespace

Transfer KwlistMain(Context& ctx) {
    if (IsColdStart(ctx.st)) return StartAfresh("kwstart");
    const Transfer next = PrintLogbook(ctx);
    // A private work folder of the sort is read by no one after the print.
    RemoveSortWorkFolder(ctx);
    return next;
}

}  // namespace kestrel
