#include "setup/setup_dialogue.hpp"

#include <optional>
#include <string>
#include <utility>

#include "shared/data_files.hpp"
#include "shared/disk_swap.hpp"
#include "shared/form.hpp"
#include "shared/screen.hpp"
#include "shared/setup_record.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kNotSaved = "Not saved: ";
// What ShowPressEnter takes of line 25.
constexpr std::size_t kPressEnterWidth = 16;

// Replaces the set-up record by the record work string; when the system refuses, the reason on
// line 25 and a key to go on.
bool SaveWorkString(Context& ctx) {
    std::optional<std::string> failure = ReplaceSetupRecord(ctx, ctx.st.recordWork);
    if (!failure) return true;
    std::string line = std::string(kNotSaved) + *failure;
    Bell(ctx);
    ClearLine(ctx, 25);
    Print(ctx, line.substr(0, kScreenColumns - 1 - kPressEnterWidth));
    ShowPressEnter(ctx);
    WaitKey(ctx);
    return false;
}

}  // namespace

void UseWholeLayout(Context& ctx, FieldHook fieldRules, FieldHook afterFieldShown) {
    ctx.form.first = 1;
    ctx.form.last = ctx.st.fieldCount;
    ctx.form.checksOff.clear();
    ctx.form.fieldRules = std::move(fieldRules);
    ctx.form.afterFieldShown = std::move(afterFieldShown);
}

bool AskToExamine(Context& ctx, std::string_view question) {
    ClearLine(ctx, 25);
    Print(ctx, question);
    ShowYesNoEsc(ctx);
    AskYesNoEsc(ctx);
    return ctx.answerCode == kAnswerYes;
}

void WalkAndSave(Context& ctx) {
    for (;;) {
        ShowQuestionHints(ctx);
        WalkFields(ctx, ctx.form.first);
        do {
            AskIsEntryCorrect(ctx);
            AskYesNoEsc(ctx);
            if (ctx.answerCode == kAnswerYes && SaveWorkString(ctx)) return;
        } while (ctx.answerCode == kAnswerYes);
        if (ctx.answerCode == kAnswerEsc) return;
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

void LeaveSetup(Context& ctx, std::string_view program) {
    CloseFile(ctx, kSetupFile);
    DiskSwapPrompt(ctx);
    ShowOk(ctx);
    HandOver(ctx.st, program);
}

}  // namespace kestrel
