#include "setup/setup_dialogue.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "shared/data_files.hpp"
#include "shared/disk_swap.hpp"
#include "shared/form.hpp"
#include "shared/screen.hpp"
#include "shared/setup_record.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kNotSaved = "Not saved: ";
// What ShowPressEnter takes of line 25.
constexpr int kPressEnterWidth = 17;
// A reason too long for line 25 goes on over the message lines above it, from this one.
constexpr int kFirstMessageLine = 22;

// Replaces the set-up record by the record work string; when the system refuses, or the record
// is saved but may not survive a power cut, what happened whole on line 25 and the lines above
// as it needs, and a key to go on. True when the record is saved.
bool SaveWorkString(Context& ctx) {
    SetupSaving saving = ReplaceSetupRecord(ctx, ctx.st.recordWork);
    if (saving.notice.empty()) return saving.saved;
    std::vector<std::string> lines =
        BreakIntoLines(saving.saved ? saving.notice : std::string(kNotSaved) + saving.notice,
                       kScreenColumns - 1 - kPressEnterWidth);
    const int first = std::max(kFirstMessageLine, 25 - static_cast<int>(lines.size()) + 1);
    Bell(ctx);
    for (int line = first; line <= 25; ++line) {
        ClearLine(ctx, line);
        Print(ctx, lines[static_cast<std::size_t>(line - first)]);
    }
    ShowPressEnter(ctx);
    WaitKey(ctx);
    for (int line = first; line < 25; ++line)
        ClearLine(ctx, line);
    return saving.saved;
}

}  // namespace

void UseWholeLayout(Context& ctx, FieldRule fieldRules, FieldHook afterFieldShown) {
    ctx.form.first = 1;
    ctx.form.last = ctx.st.fieldCount;
    ctx.form.checksOff.clear();
    ctx.form.fieldRules = std::move(fieldRules);
    ctx.form.afterFieldShown = std::move(afterFieldShown);
}

bool AskToExamine(Context& ctx, std::string_view question) {
    return AskOnLastLine(ctx, question) == Answer::Yes;
}

void WalkAndSave(Context& ctx) {
    for (;;) {
        ShowQuestionHints(ctx);
        WalkFields(ctx, ctx.form.first);
        Answer answer;
        do {
            AskIsEntryCorrect(ctx);
            answer = AskYesNoEsc(ctx);
            if (answer == Answer::Yes && SaveWorkString(ctx)) return;
        } while (answer == Answer::Yes);
        if (answer == Answer::Esc) return;
    }
}

void LoadSetupCopy(Context& ctx) {
    if (ReadSetupRecord(ctx)) return;
    ctx.st.recordWork = SetupStartRecord(kUnsavedLabelFirstLine);
    RecordBuffer(ctx, kSetupFile) = ctx.st.recordWork;
    ctx.st.setupCopy = ctx.st.recordWork;
}

void ApplySetupColours(Context& ctx) {
    TakeColours(ctx.st, ctx.st.setupCopy);
    ClearScreen(ctx);
}

Transfer LeaveSetup(Context& ctx, std::string_view program) {
    CloseFile(ctx, kSetupFile);
    DiskSwapPrompt(ctx);
    ShowOk(ctx);
    return HandOver(ctx.st, program);
}

}  // namespace kestrel
