/*
 * Selects the contacts to print, all or those from a date on, sorts them by date and time and
 * hands over to kwlist. The answers become two values: the threshold steers the sort here, and
 * handOffText carries the choice on to the next program. Esc, an empty file, too many records or a
 * file error lead back to the menu instead.
 */
#include "sort/kwrank9.hpp"

#include "engine/date_sort_scheme.hpp"
#include "engine/file_sort.hpp"
#include "platform/clock.hpp"
#include "platform/file_error.hpp"
#include "shared/contact_date.hpp"
#include "shared/data_files.hpp"
#include "shared/disk_swap.hpp"
#include "shared/form.hpp"
#include "shared/record_layout.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kAll = "ALL";

// Asks for the first date to print, today's offered; false when left with Esc. WorkText holds
// the date as the date check left it.
bool AskStartDate(Context& ctx) {
    AskOnLine25(ctx, {"Print only QSL's on/after", field_type::kDate, date_text::kLength},
                ContactDateText(ctx.platform.clock.Today()));
    return ctx.keyIn != ctx.st.escKey;
}

Transfer BackToMenu(Context& ctx) {
    DiskSwapPrompt(ctx);
    return HandOver(ctx.st, "kwhub");
}

}  // namespace

Transfer Kwrank9Main(Context& ctx) {
    if (IsColdStart(ctx.st)) return StartAfresh("kwstart");
    // Read once, so that the threshold and the sort keys place two-digit years by the same day
    // even when the run passes midnight.
    const CivilDate today = ctx.platform.clock.Today();
    ClearScreen(ctx);
    Print(ctx, "Print QSL Log for ");
    PrintHighlighted(ctx, " ALL ");
    Print(ctx, " contacts  ");
    ShowYesNoEsc(ctx);
    const Answer all = AskYesNoEsc(ctx);
    if (all == Answer::Esc) return BackToMenu(ctx);
    double threshold = 0;
    if (all == Answer::Yes) {
        ctx.st.handOffText = kAll;
    } else {
        if (!AskStartDate(ctx)) return BackToMenu(ctx);
        // The threshold and the hand-off text both come from workText, so both are taken before
        // the prompts and the sort that follow.
        threshold = ContactDateValue(ctx.workText, today);
        ctx.st.handOffText = ctx.workText;
    }
    ctx.st.fileSelector = ctx.st.keyFileSelector = kContactFile;
    DiskSwapPrompt(ctx);
    DrawPace pace(ctx);
    SortOutcome outcome;
    try {
        // LeaveAlone, as this sort only picks an order for printing; the index sort in kwrank5
        // passes KeepUp and commits its repairs.
        outcome =
            SortDataFile(ctx, DateSortScheme(threshold, today), FileUpkeepMode::LeaveAlone, pace);
    } catch (const FileError& error) {
        // A list cut short would print only part of the logbook: nothing is printed.
        RemoveSortWorkFiles(ctx);
        ShowSortFailure(ctx, error, "Nothing was printed");
        return BackToMenu(ctx);
    }
    CloseAll(ctx);
    ctx.st.fileSelector = kContactFile;
    // An empty file returns without a word, while too many records are told first.
    if (outcome.result == SortResult::Empty) return BackToMenu(ctx);
    if (outcome.result == SortResult::TooManyRecords) {
        ShowRefusal(ctx, outcome.message, "Nothing was printed");
        return BackToMenu(ctx);
    }
    DiskSwapPrompt(ctx);
    // The list is already sorted here: Esc gives up the printing, and without it control goes on
    // to kwlist.
    if (PollKey(ctx) && ctx.keyIn == ctx.st.escKey) {
        CloseAll(ctx);
        return BackToMenu(ctx);
    }
    return HandOver(ctx.st, "kwlist");
}

}  // namespace kestrel
