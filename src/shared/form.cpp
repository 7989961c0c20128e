#include "shared/form.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/number_text.hpp"
#include "shared/context.hpp"
#include "shared/field_convert.hpp"
#include "shared/field_editor.hpp"
#include "shared/scoped_value.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

void RunHook(const FieldHook& hook, Context& ctx, int field) {
    if (hook) hook(ctx, field);
}

// The walk range, kept within the field table.
int FirstField(const Context& ctx) {
    return std::max(ctx.form.first, 0);
}

int LastField(const Context& ctx) {
    return std::min(ctx.form.last, kMaxLayoutFields);
}

const FieldEntry& Field(const Context& ctx, int field) {
    return ctx.layout.at(static_cast<std::size_t>(field));
}

// The program's rules for the loaded field. They may show or load other fields; the form goes
// on with this one.
CheckResult ProgramRules(Context& ctx, std::string_view entered) {
    if (!ctx.form.fieldRules) return CheckResult::Accepted;
    const ScopedValue field(ctx.form.field);
    const ScopedValue current(ctx.form.current);
    return ctx.form.fieldRules(ctx, {ctx.form.field, entered});
}

// The checks of an edited text, the type's and then the program's; true when it is accepted,
// WorkText then in its stored form.
bool Accepted(Context& ctx, const std::string& old, std::string_view entered) {
    const FieldEntry& loaded = ctx.form.current;
    // An unchanged decimal field left with an arrow is not judged: walking past a field leaves
    // it as it stands.
    bool arrow = ctx.keyIn == ctx.st.upKey || ctx.keyIn == ctx.st.downKey;
    bool decimal = IsDecimalTextType(loaded.type);
    if (!arrow || !decimal || ReadNumber(ctx.workText) != ReadNumber(old)) {
        if (!IsAccepted(CheckField(ctx))) return false;
    }
    if (!IsAccepted(ProgramRules(ctx, entered))) return false;
    // A number keeps its full text: WriteField stores its value, and cutting could change it.
    if (!IsBinaryType(loaded.type)) ctx.workText = FittedText(ctx.workText, loaded.length);
    return true;
}

}  // namespace

void LoadField(Context& ctx, int field) {
    ctx.form.current = Field(ctx, field);
    ctx.form.field = field;
}

void DrawFieldLabel(Context& ctx, int field) {
    const FieldEntry& entry = Field(ctx, field);
    if (entry.labelShown != 1) return;
    if (entry.type == field_type::kHeading) {
        UseHighlight(ctx);
        PrintClipped(ctx, entry.row, entry.column, " " + entry.label + " ");
        UseNormal(ctx);
    } else {
        bool field = entry.type < field_type::kLabel;
        PrintClipped(ctx, entry.row, entry.column, entry.label + (field ? " : " : ""));
    }
}

void DrawFormLabels(Context& ctx) {
    ClearScreen(ctx);
    const int count = std::min<int>(ctx.st.fieldCount, kMaxLayoutFields);
    for (int field = 1; field <= count; ++field)
        DrawFieldLabel(ctx, field);
}

void ShowFields(Context& ctx) {
    for (int field = FirstField(ctx); field <= LastField(ctx); ++field) {
        if (Field(ctx, field).redisplay != 1) continue;
        LoadField(ctx, field);
        ReadField(ctx);
        ShowField(ctx);
        RunHook(ctx.form.afterFieldShown, ctx, field);
    }
}

void WalkFields(Context& ctx, int from) {
    for (int field = from; field >= FirstField(ctx) && field <= LastField(ctx);) {
        // A field that is not editable is passed over in the direction of travel.
        if (Field(ctx, field).editable == 1) {
            EditOneField(ctx, field);
            if (ctx.keyIn == ctx.st.escKey) return;
        }
        field += ctx.keyIn == ctx.st.upKey ? -1 : 1;
    }
}

void EditOneField(Context& ctx, int field) {
    LoadField(ctx, field);
    if (ctx.form.current.editable != 1) return;
    ctx.keyIn.clear();
    ReadField(ctx);
    EditLoadedField(ctx);
    WriteField(ctx);
    RunHook(ctx.form.afterFieldShown, ctx, field);
}

void EditLoadedField(Context& ctx) {
    const FieldEntry& loaded = ctx.form.current;
    const std::string old = ctx.workText;
    for (;;) {
        UseHighlight(ctx);
        ShowField(ctx);
        EditField(ctx, {loaded.row, FieldValueColumn(loaded), loaded.length, loaded.type,
                        loaded.decimals});
        UseNormal(ctx);
        const std::string entered = ctx.workText;
        if (ctx.keyIn == ctx.st.escKey) {
            ctx.workText = old;
            break;
        }
        // Left as it stood, a text wider than its field (a long number) keeps every character.
        if (ctx.workText == FittedText(old, loaded.length)) ctx.workText = old;
        if (ctx.form.checksOff == "Y" || Accepted(ctx, old, entered)) break;
        ctx.workText = old;
        Bell(ctx);
    }
    ShowField(ctx);
}

void AskOnLine25(Context& ctx, const LinePrompt& prompt, std::string start) {
    FieldEntry& field = ctx.layout[0] = FieldEntry{};
    field.label = prompt.label;
    field.labelLength = static_cast<std::int16_t>(field.label.size());
    field.row = 25;
    field.column = static_cast<std::int16_t>(40 - field.labelLength - 3);
    field.type = static_cast<std::int16_t>(prompt.type);
    field.length = static_cast<std::int16_t>(prompt.length);
    field.labelShown = field.editable = 1;
    ClearLine(ctx, 25);
    DrawFieldLabel(ctx, 0);
    LoadField(ctx, 0);
    ctx.workText = std::move(start);
    EditLoadedField(ctx);
}

}  // namespace kestrel
