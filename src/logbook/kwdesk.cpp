#include "logbook/kwdesk.hpp"

#include <chrono>

#include "logbook/command_loop.hpp"
#include "logbook/entry_form.hpp"
#include "logbook/logbook.hpp"
#include "logbook/record_display.hpp"
#include "platform/exit_status.hpp"
#include "platform/file_error.hpp"
#include "shared/data_files.hpp"
#include "shared/disk_swap.hpp"
#include "shared/layout_fitness.hpp"
#include "shared/screen.hpp"
#include "shared/screen_layout.hpp"
#include "shared/setup_record.hpp"

namespace kestrel {

namespace {

constexpr std::chrono::milliseconds kTitlePause{300};
constexpr int kOwnerCallField = 20;  // the heading of the contact layout that names the owner

// The notice of a logbook whose owner has not been set up yet.
void ShowOwnerNotSetUp(Context& ctx) {
    Bell(ctx);
    ClearLine(ctx, 25);
    Print(ctx, "Owner Info has ");
    PrintHighlighted(ctx, " NOT ");
    Print(ctx, " been setup, (press ");
    PrintHighlighted(ctx, " SU ");
    Print(ctx, " at Main Menu)");
    ShowPressEnter(ctx);
    WaitKey(ctx);
}

// The shared copy of set-up record 1, or the start values with a notice when the owner has
// not been set up; nothing is written. Then the colours it gives.
void TakeSetupRecord(Context& ctx) {
    if (!ReadSetupRecord(ctx)) {
        ctx.st.recordWork = SetupStartRecord();
        ShowOwnerNotSetUp(ctx);
        ctx.st.setupCopy = ctx.st.recordWork;
    }
    TakeColours(ctx.st, ctx.st.setupCopy);
    ClearScreen(ctx);
    CloseFile(ctx, kSetupFile);
}

void StartUp(Context& ctx, Logbook& logbook) {
    ctx.st.fileSelector = kContactFile;
    LoadLayout(ctx);
    RequireLayout(ctx, "kwdesk", kContactLayoutNeeds);
    DiskSwapPrompt(ctx);
    TakeSetupRecord(ctx);
    ctx.layout[kOwnerCallField].label = FieldText(ctx.st.setupCopy, setup_record::kOwnerCall);
    ClearScreen(ctx);
    Print(ctx, "CQ CQ DE ");
    PrintHighlighted(ctx, " XQ0Z's Logbook ");
    Pause(ctx, kTitlePause);
    // Control came back from a program kwdesk called: the record and the flag it left.
    if (ctx.st.actionCode != action_code::kNothing) {
        logbook.newLogbook = ctx.st.handOffText;
        logbook.recordToShow = RecordToShowOf(ctx.st.savedRecord);
        ctx.st.actionCode = action_code::kNothing;
    }
    UseContactForm(ctx, logbook);
}

Transfer Leave(Context& ctx, const Logbook& logbook) {
    DiskSwapPrompt(ctx);
    ShowOk(ctx);
    SharedState& st = ctx.st;
    st.handOffText = logbook.newLogbook;
    st.savedRecord = BlockNumber(CurrentContact(ctx));
    if (st.actionCode == action_code::kTotals) return HandOver(st, "kwtally");
    if (st.actionCode == action_code::kHelp) return HandOver(st, "kwstart");
    if (logbook.newLogbook == "Y") {
        st.actionCode = action_code::kRebuildThenMenu;
        return HandOver(st, "kwrank5");
    }
    if (st.actionCode == action_code::kRebuildThenLogbook) return HandOver(st, "kwrank5");
    return HandOver(st, "kwhub");
}

}  // namespace

Transfer KwdeskMain(Context& ctx) {
    if (IsColdStart(ctx.st)) return StartAfresh("kwstart");
    Logbook logbook;
    try {
        StartUp(ctx, logbook);
        RunCommandLoop(ctx, logbook);
        return Leave(ctx, logbook);
    } catch (const FileError& error) {
        // The operator learns whether what was typed last is on the disk.
        const std::string& saved = logbook.savedNote;
        // Until the first label the run ends with the runner's report of the file.
        if (!logbook.errorTrapArmed) {
            if (saved.empty()) throw;
            throw RunStopped(StoppedBy(error) + " " + saved, exit_status::kFileError);
        }
        if (!saved.empty()) PrintLinesUpTo(ctx, 24, saved);
        return ErrorTrap(ctx, logbook.errorPlace);
    }
}

}  // namespace kestrel
