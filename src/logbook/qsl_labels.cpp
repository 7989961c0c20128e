/*
 * Runs the QSL menu for the current contact: one key flips a mark in the contact file, prints a
 * label or asks for totals. Marks and labels both start from the record read afresh from the file,
 * not from what the screen shows. The returned outcome tells the caller how to go on.
 */
#include "logbook/qsl_labels.hpp"

#include <vector>

#include "logbook/label_text.hpp"
#include "logbook/logbook.hpp"
#include "logbook/notices.hpp"
#include "logbook/store_notice.hpp"
#include "platform/printer.hpp"
#include "shared/data_files.hpp"
#include "shared/print_job.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

void ShowMenuLine(Context& ctx) {
    ClearLine(ctx, 25);
    ClearLine(ctx, 23);
    Print(ctx, "  QSL   ");
    for (auto [key, text] : {std::pair{" T ", " Totals  "},
                             {" S ", " Sent  "},
                             {" R ", " Rec'd  "},
                             {" L ", " Label  "},
                             {" P ", " Prt Report Label  "}}) {
        PrintHighlighted(ctx, key);
        Print(ctx, text);
    }
}

// The current contact as the file holds it.
std::string ReadCurrentContact(Context& ctx) {
    ReadRecord(ctx, kContactFile, CurrentContact(ctx));
    return RecordBuffer(ctx, kContactFile);
}

// Prints the lines as one job; on printer trouble the rest is not printed.
bool PrintLines(Context& ctx, const std::vector<std::string>& lines) {
    Printer& printer = StartPrintJob(ctx, kLabelColumns);
    for (const std::string& line : lines) {
        // The first line that fails ends the job without EndPrintJob. When all lines went out, the
        // status of EndPrintJob still decides, so trouble at the very end counts as a failure too.
        if (printer.PrintLine(line) != PrinterStatus::Ok) return false;
    }
    return EndPrintJob(ctx, printer) == PrinterStatus::Ok;
}

void PrintLabel(Context& ctx, Logbook& logbook, const std::vector<std::string>& text) {
    if (!PrintLines(ctx, LayOutLabel(text, ctx.st.setupCopy))) {
        ClearLine(ctx, 25);
        Bell(ctx);
        Print(ctx, "              Oops, check printer");
        ShowPressEnter(ctx);
        WaitKey(ctx);
    }
    // Set after a failed print as well as after a good one.
    logbook.errorTrapArmed = true;
}

}  // namespace

QslOutcome QslMenu(Context& ctx, Logbook& logbook) {
    ShowMenuLine(ctx);
    WaitKeyUpper(ctx);
    ClearLine(ctx, 23);
    const std::string key = ctx.keyIn;
    if (key == "T") {
        ctx.st.actionCode = action_code::kTotals;
        return QslOutcome::Totals;
    }
    if (key == "S" || key == "R") {
        ToggleQsl(ctx, key == "S" ? contact_record::kQslSent : contact_record::kQslReceived);
        return QslOutcome::ShowRecord;
    }
    if (key == "L" || key == "P") {
        ShowOk(ctx);
        if (key == "L") {
            // Set before printing starts, so that an error on the way is placed at this label.
            logbook.errorPlace = error_place::kMailingLabel;
            PrintMailingLabel(ctx, logbook);
        } else {
            logbook.errorPlace = error_place::kReportLabel;
            PrintReportLabel(ctx, logbook);
        }
    }
    return QslOutcome::Nothing;
}

void ToggleQsl(Context& ctx, FieldSpan mark) {
    const RecordNumber current = CurrentContact(ctx);
    std::string record = ReadCurrentContact(ctx);
    // Below 2 are record 1, the default record, and 0, which stands for a value that is no record
    // number.
    if (current < 2 || IsEmptyRecord(kContactFile, record)) return;
    // The mark is changed in recordWork only; record keeps the text as it was read, so the store
    // steps below get both the old and the new text.
    ctx.st.recordWork = record;
    PutField(ctx.st.recordWork, mark, FieldText(ctx.st.recordWork, mark) == "Y" ? "N" : "Y");
    MetEntry met;
    // The store entry and the contact record change together or not at all, so both writes belong
    // inside this call. The empty result reports success. met lives outside the lambda because its
    // note is told only after the writes have succeeded.
    std::optional<Undone> undone = RunAllOrNothing(ctx, [&]() -> std::optional<Undone> {
        met = MeetStoreEntry(ctx, current, record);
        KeepStoreEntry(ctx, current, met, ctx.st.recordWork, true);
        RecordBuffer(ctx, kContactFile) = ctx.st.recordWork;
        WriteRecord(ctx, kContactFile, current);
        return std::nullopt;
    });
    if (undone) {
        TellNotDone(ctx, *undone, "The QSL mark is ", "changed");
    } else {
        TellStoreNote(ctx, met, current);
    }
}

void PrintMailingLabel(Context& ctx, Logbook& logbook) {
    PrintLabel(ctx, logbook, MailingLabelLines(ReadCurrentContact(ctx)));
}

void PrintReportLabel(Context& ctx, Logbook& logbook) {
    PrintLabel(ctx, logbook, ReportLabelLines(ReadCurrentContact(ctx), ctx.st.setupCopy));
}

}  // namespace kestrel
