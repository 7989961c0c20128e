#include "logbook/kwdesk.hpp"

#include <chrono>
#include <cmath>

#include "logbook/command_loop.hpp"
#include "logbook/entry_form.hpp"
#include "logbook/logbook.hpp"
#include "platform/file_error.hpp"
#include "platform/number_text.hpp"
#include "shared/data_files.hpp"
#include "shared/disk_swap.hpp"
#include "shared/screen.hpp"
#include "shared/screen_layout.hpp"

namespace kestrel {

namespace {

constexpr std::chrono::milliseconds kTitlePause{300};
constexpr int kOwnerCallField = 20;  // the heading of the contact layout that names the owner

// The set-up record kwdesk works with while none has been saved: the label settings and the
// colours at their start values, everything else blank.
std::string SetupStartRecord() {
    using namespace setup_record;
    std::string record(kLength, ' ');
    for (auto [span, text] : {std::pair{kLabelHeight, " 8"},
                              {kLabelWidth, " 33"},
                              {kLabelFirstLine, " 1"},
                              {kLabelMargin, "  5"},
                              {kHighlightFg, " 0"},
                              {kHighlightBg, " 7"},
                              {kNormalFg, " 7"},
                              {kNormalBg, " 0"},
                              {kBorder, " 0"}}) {
        PutField(record, span, text);
    }
    return record;
}

// The shared copy of set-up record 1, or the start values with a notice when the owner has
// not been set up; nothing is written.
void ReadSetupRecord(Context& ctx) {
    ctx.st.fileSelector = kSetupFile;
    OpenDataFile(ctx);
    if (FileLength(ctx, kSetupFile) >= setup_record::kLength) {
        ReadRecord(ctx, kSetupFile, 1);
        ctx.st.setupCopy = RecordBuffer(ctx, kSetupFile);
        return;
    }
    ctx.st.recordWork = SetupStartRecord();
    Bell(ctx);
    ClearLine(ctx, 25);
    Print(ctx, "Owner Info has ");
    PrintHighlighted(ctx, " NOT ");
    Print(ctx, " been setup, (press ");
    PrintHighlighted(ctx, " SU ");
    Print(ctx, " at Main Menu)");
    ShowPressEnter(ctx);
    WaitKey(ctx);
    ctx.st.setupCopy = ctx.st.recordWork;
}

// The colours of the set-up record; a pair that would hide its text gives the fixed colours.
void TakeColours(Context& ctx) {
    auto colour = [&ctx](FieldSpan span) {
        double value = ReadNumber(FieldText(ctx.st.setupCopy, span));
        return static_cast<std::int16_t>(std::lround(value));
    };
    SharedState& st = ctx.st;
    st.highlightFg = colour(setup_record::kHighlightFg);
    st.highlightBg = colour(setup_record::kHighlightBg);
    st.normalFg = colour(setup_record::kNormalFg);
    st.normalBg = colour(setup_record::kNormalBg);
    st.border = colour(setup_record::kBorder);
    ClearScreen(ctx);
    if (st.highlightFg == st.highlightBg || st.normalFg == st.normalBg) {
        st.highlightFg = 0;
        st.highlightBg = 7;
        st.normalFg = 7;
        st.normalBg = 0;
        st.border = 0;
        ClearScreen(ctx);
    }
    CloseFile(ctx, kSetupFile);
    ctx.st.fileSelector = kContactFile;
}

void StartUp(Context& ctx, Logbook& logbook) {
    ctx.st.fileSelector = kContactFile;
    LoadLayout(ctx);
    DiskSwapPrompt(ctx);
    ReadSetupRecord(ctx);
    TakeColours(ctx);
    ctx.layout[kOwnerCallField].label = FieldText(ctx.st.setupCopy, setup_record::kOwnerCall);
    ClearScreen(ctx);
    Print(ctx, "CQ CQ DE ");
    PrintHighlighted(ctx, " XQ0Z's Logbook ");
    Pause(ctx, kTitlePause);
    // Control came back from a program kwdesk called: the record and the flag it left.
    if (ctx.st.actionCode != action_code::kNothing) {
        logbook.newLogbook = ctx.st.handOffText;
        logbook.recordToShow = ctx.st.savedRecord;
        ctx.st.actionCode = action_code::kNothing;
    }
    UseContactForm(ctx, logbook);
}

[[noreturn]] void Leave(Context& ctx, const Logbook& logbook) {
    DiskSwapPrompt(ctx);
    ShowOk(ctx);
    SharedState& st = ctx.st;
    st.handOffText = logbook.newLogbook;
    st.savedRecord = st.currentRecord[kContactFile];
    if (st.actionCode == action_code::kTotals) HandOver(st, "kwtally");
    if (st.actionCode == action_code::kHelp) HandOver(st, "kwstart");
    if (logbook.newLogbook == "Y") {
        st.actionCode = action_code::kRebuildThenMenu;
        HandOver(st, "kwrank5");
    }
    if (st.actionCode == action_code::kRebuildThenLogbook) HandOver(st, "kwrank5");
    HandOver(st, "kwhub");
}

}  // namespace

void KwdeskMain(const ProgramStart& start) {
    Context ctx(start);
    if (IsColdStart(ctx.st)) StartAfresh("kwstart");
    Logbook logbook;
    try {
        StartUp(ctx, logbook);
        RunCommandLoop(ctx, logbook);
        Leave(ctx, logbook);
    } catch (const FileError&) {
        // Until the first label the run ends with the runner's report of the file.
        if (!logbook.errorTrapArmed) throw;
        ErrorTrap(ctx, logbook.errorPlace);
    }
}

}  // namespace kestrel
