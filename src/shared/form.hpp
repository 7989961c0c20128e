#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shared/check_result.hpp"
#include "shared/screen_layout.hpp"

// The form machinery every program with a form shares: drawing the labels of a layout,
// showing a record's values, walking the fields and editing one field with its checks. A
// program adds its own rules through the two hooks of FormState.
namespace kestrel {

struct Context;

// The value a program's rule judges: the number of the field the form is working on, and the
// text as the editor returned it, before the type's check brought it into its stored form in
// WorkText.
struct FieldEdit {
    int field = 0;
    std::string_view entered;
};

// A program's additions to the form for one field. FieldRule judges an edited value that the
// type's check has taken, and may rewrite WorkText; the form stores the value only when the rule
// returns Accepted. AfterFieldShown prints behind the value of a field just shown, the cursor
// standing right after it. The attributes of the field are in ctx.form.current.
using FieldRule = std::function<CheckResult(Context& ctx, const FieldEdit& edit)>;
using FieldHook = std::function<void(Context& ctx, int field)>;

// What the form works with besides the record work string. The walk range, the checks-off
// flag and the hooks belong to the program and must be set before the form is used.
struct FormState {
    int field = 0;       // number of the field whose attributes are loaded
    FieldEntry current;  // those attributes
    int first = 1;       // walk range: the fields ShowFields shows and WalkFields walks
    int last = 0;
    std::string checksOff;  // "Y": edited text is taken without any check
    FieldRule fieldRules;
    FieldHook afterFieldShown;
};

// Copies the attributes of field i of the layout into ctx.form.current.
void LoadField(Context& ctx, int field);

// The label of field i as the form draws it: plain (type 20), highlighted with a blank on each
// side (type 21), or followed by " : " (field types); nothing unless its label-shown flag is 1.
void DrawFieldLabel(Context& ctx, int field);
// Clears the screen and draws the labels of the layout's fields 1 to the field count.
void DrawFormLabels(Context& ctx);

// Shows the value of every field of the walk range whose redisplay flag is 1, each followed by
// AfterFieldShown.
void ShowFields(Context& ctx);

// Edits the fields of the walk range from field `from` on, passing over fields that are not
// editable, until the operator leaves the range. KeyIn tells how: the Esc key string, the Up
// arrow above the first field, anything else below the last.
void WalkFields(Context& ctx, int from);

// Edits field i with its checks and stores the result in the record work string; KeyIn holds
// the key that ended the edit. A field that is not editable is left at once, KeyIn unchanged.
void EditOneField(Context& ctx, int field);

// The editing part of EditOneField for the loaded field, starting from WorkText: shows it
// highlighted, edits it, checks it (bell and a new edit until it is accepted; Esc restores the
// starting text) and shows the result in the normal colours. Writes nothing into the record,
// so it also serves the one-field prompts programs build in entry 0 of the layout.
void EditLoadedField(Context& ctx);

// A question of one value on line 25: the label, then " : " and the value from column 40.
struct LinePrompt {
    std::string label;
    int type = field_type::kText;
    int length = 0;
};

// Asks it on a cleared line 25 through a one-field prompt built in entry 0 of the layout: the
// value is edited from `start` with the checks of its type. WorkText holds the value taken (the
// start again after Esc), KeyIn the key that ended the edit.
void AskOnLine25(Context& ctx, const LinePrompt& prompt, std::string start);

}  // namespace kestrel
