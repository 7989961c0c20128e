#include "setup/kwowner.hpp"

#include <optional>

#include "setup/setup_dialogue.hpp"
#include "shared/data_files.hpp"
#include "shared/disk_swap.hpp"
#include "shared/form.hpp"
#include "shared/layout_fitness.hpp"
#include "shared/screen.hpp"
#include "shared/screen_layout.hpp"
#include "shared/setup_record.hpp"

namespace kestrel {

namespace {

// The label settings of the set-up layout, by field number.
constexpr int kHeightField = 10;
constexpr int kWidthField = 11;
constexpr int kFirstLineField = 12;
constexpr int kMarginField = 13;

// The label settings must fit the label: the first line within its height, the margin at least
// four characters inside its width, as the work string now holds them. The value is refused
// unless its text is a whole number.
// The label settings stand where the logbook's labels read them, and the form edits them.
constexpr FieldNeed kOwnerLayoutNeeds[] = {
    {kHeightField, "Height", setup_record::kLabelHeight, true},
    {kWidthField, "Width", setup_record::kLabelWidth, true},
    {kFirstLineField, "First Printed Line", setup_record::kLabelFirstLine, true},
    {kMarginField, "Left Margin", setup_record::kLabelMargin, true},
};

CheckResult LabelRules(Context& ctx, const FieldEdit& edit) {
    using namespace setup_number;
    const std::string& work = ctx.st.recordWork;
    std::optional<int> value = WholeNumberText(ctx.workText);
    auto within = [&](int lowest, int highest) {
        if (!value) return CheckResult::NotInForm;
        return *value < lowest || *value > highest ? CheckResult::OutOfRange
                                                   : CheckResult::Accepted;
    };
    switch (edit.field) {
        case kHeightField:
            return within(kLabelHeight.lowest, kLabelHeight.highest);
        case kWidthField:
            return within(kLabelWidth.lowest, kLabelWidth.highest);
        case kFirstLineField:
            return within(kLabelFirstLine.lowest, SetupValue(work, kLabelHeight));
        case kMarginField:
            return within(kLabelMargin.lowest, SetupValue(work, kLabelWidth) - kMarginRoom);
        default:
            return CheckResult::Accepted;
    }
}

// The set-up form on the record of the file, or on the start values when there is none.
void OwnerDialogue(Context& ctx) {
    if (!AskToExamine(ctx, "Examine/Change Owner/Label Defaults  ")) return;
    ctx.st.recordWork = ReadSetupFile(ctx).value_or(SetupStartRecord());
    DrawFormLabels(ctx);
    ShowFields(ctx);
    WalkAndSave(ctx);
}

}  // namespace

Transfer KwownerMain(Context& ctx) {
    if (IsColdStart(ctx.st)) return StartAfresh("kwstart");
    ctx.st.fileSelector = kSetupFile;
    LoadLayout(ctx);
    RequireLayout(ctx, "kwowner", kOwnerLayoutNeeds, MisfitStops::kProgram);
    UseWholeLayout(ctx, LabelRules, nullptr);
    DiskSwapPrompt(ctx);
    const bool fromMenu = ctx.st.actionCode == action_code::kFromMenu;
    if (fromMenu) {
        OwnerDialogue(ctx);
    } else if (!ReadSetupFile(ctx)) {
        ClearScreen(ctx);
        OwnerDialogue(ctx);
    }
    LoadSetupCopy(ctx);
    ApplySetupColours(ctx);
    return LeaveSetup(ctx, fromMenu ? "kwhub" : "kwdesk");
}

}  // namespace kestrel
