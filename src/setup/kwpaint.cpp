#include "setup/kwpaint.hpp"

#include <array>
#include <string_view>

#include "setup/setup_dialogue.hpp"
#include "shared/data_files.hpp"
#include "shared/disk_swap.hpp"
#include "shared/field_convert.hpp"
#include "shared/form.hpp"
#include "shared/layout_fitness.hpp"
#include "shared/scoped_value.hpp"
#include "shared/screen.hpp"
#include "shared/screen_layout.hpp"
#include "shared/setup_record.hpp"

namespace kestrel {

namespace {

// The colour fields of the colour layout, by field number.
constexpr int kHighlightFgField = 1;
constexpr int kHighlightBgField = 2;
constexpr int kNormalFgField = 3;
constexpr int kNormalBgField = 4;
constexpr int kBorderField = 5;
// A sixth field, where the layout has one, brings the recommendations back.
// The five colour fields stand where every program takes the colours from, in the block's
// order, and the form edits them.
constexpr FieldNeed kColourLayoutNeeds[] = {
    {kHighlightFgField, "INPUT Foreground Color", setup_record::kHighlightFg, true},
    {kHighlightBgField, "INPUT Background Color", setup_record::kHighlightBg, true},
    {kNormalFgField, "NORMAL Foreground Color", setup_record::kNormalFg, true},
    {kNormalBgField, "NORMAL Background Color", setup_record::kNormalBg, true},
    {kBorderField, "BORDER Color", setup_record::kBorder, true},
};

constexpr int kRecommendationField = 6;

constexpr int kNameWidth = 20;
constexpr std::array<std::string_view, setup_number::kHighestColour + 1> kColourNames = {
    "Black",     "Blue",          "Green",       "Cyan",
    "Red",       "Magenta",       "Brown",       "White",
    "Gray",      "Light Blue",    "Light Green", "Light Cyan",
    "Light Red", "Light Magenta", "Yellow",      "High Intensity White"};

constexpr int kRecommendationRow = 14;
constexpr std::array<std::string_view, 8> kRecommendations = {
    "RECOMMENDED   : 1. That BORDER and NORMAL background colors be identical!  ",
    "                2. That NORMAL background and INPUT foreground colors ",
    "                   be identical.",
    "                3. That NORMAL foreground and INPUT background colors",
    "                   be identical.",
    "",
    "    NOTE : In order to see colors (other than BLACK and WHITE), you must be",
    "           using a color monitor.",
};

bool IsColourField(int field) {
    return field >= kHighlightFgField && field <= kBorderField;
}

// The colour a text names: a whole number from 0 to 15.
std::optional<int> ColourOf(std::string_view text) {
    std::optional<int> value = WholeNumberText(text);
    if (value && *value > setup_number::kHighestColour) return std::nullopt;
    return value;
}

// The colour field i of the layout holds in the record work string.
std::optional<int> ColourInWork(const Context& ctx, int field) {
    const FieldEntry& entry = ctx.layout[static_cast<std::size_t>(field)];
    return ColourOf(FieldText(ctx.st.recordWork, entry.position, entry.length));
}

void ShowRecommendations(Context& ctx) {
    int row = kRecommendationRow;
    for (std::string_view line : kRecommendations)
        PrintAt(ctx, row++, 1, line);
}

// After a colour's value its name; after field 6 the recommendations.
void ShowColourName(Context& ctx, int field) {
    if (field == kRecommendationField) return ShowRecommendations(ctx);
    if (!IsColourField(field)) return;
    const FieldEntry& entry = ctx.form.current;
    PrintClipped(ctx, entry.row, FieldValueColumn(entry) + entry.length,
                 ColourNameText(ColourInWork(ctx, field)));
}

// The whole colour screen in the colours in force: labels, values with their names, and the
// recommendations.
void DrawColourScreen(Context& ctx) {
    DrawFormLabels(ctx);
    ShowFields(ctx);
    ShowRecommendations(ctx);
}

// A colour must be 0 to 15; a digit typed over the first place of a colour ("1" over " 7"
// gives "17") is taken alone. The input background must differ from the input foreground, the
// normal background from the normal foreground. The border, once accepted, shows the whole
// screen in the colours chosen.
CheckResult ColourRules(Context& ctx, const FieldEdit& edit) {
    const int field = edit.field;
    if (!IsColourField(field)) return CheckResult::Accepted;
    std::optional<int> colour = ColourOf(ctx.workText);
    if (!colour) {
        ctx.workText = " " + ctx.workText.substr(0, 1);
        colour = ColourOf(ctx.workText);
    }
    if (!colour) return CheckResult::OutOfRange;
    if ((field == kHighlightBgField && colour == ColourInWork(ctx, kHighlightFgField)) ||
        (field == kNormalBgField && colour == ColourInWork(ctx, kNormalFgField))) {
        return CheckResult::SameColours;
    }
    if (field == kBorderField) {
        const FieldEntry& entry = ctx.form.current;
        PutField(ctx.st.recordWork, entry.position, entry.length, ctx.workText);
        TakeColours(ctx.st, ctx.st.recordWork);
        // The screen drawn again shows every field: the typed text is the one judged.
        const ScopedValue typed(ctx.workText);
        DrawColourScreen(ctx);
        ShowQuestionHints(ctx);
    }
    return CheckResult::Accepted;
}

void ColourDialogue(Context& ctx) {
    if (!AskToExamine(ctx, "Examine/Change Screen Color Defaults  ")) return;
    ctx.st.recordWork = ReadSetupFile(ctx).value_or(ctx.st.setupCopy);
    DrawColourScreen(ctx);
    WalkAndSave(ctx);
}

}  // namespace

std::string ColourNameText(std::optional<int> colour) {
    if (!colour || *colour < 0 || *colour > setup_number::kHighestColour) {
        return "   " + FittedText("Oops, no such color", kNameWidth);
    }
    return "   " +
           FittedText(std::string(kColourNames[static_cast<std::size_t>(*colour)]), kNameWidth);
}

Transfer KwpaintMain(Context& ctx) {
    if (IsColdStart(ctx.st)) return StartAfresh("kwstart");
    ctx.st.fileSelector = kColourScreen;
    LoadLayout(ctx);
    RequireLayout(ctx, "kwpaint", kColourLayoutNeeds, MisfitStops::kProgram);
    ctx.st.fileSelector = kSetupFile;
    UseWholeLayout(ctx, ColourRules, ShowColourName);
    DiskSwapPrompt(ctx);
    if (!ReadSetupRecord(ctx)) {
        CloseFile(ctx, kSetupFile);
        Bell(ctx);
        ClearLine(ctx, 25);
        Print(ctx, "Owner DEFAULTS must be SET-UP before setting COLORS");
        ShowPressEnter(ctx);
        WaitKey(ctx);
        return LeaveSetup(ctx, "kwowner");
    }
    ColourDialogue(ctx);
    LoadSetupCopy(ctx);
    ApplySetupColours(ctx);
    return LeaveSetup(ctx, "kwhub");
}

}  // namespace kestrel
