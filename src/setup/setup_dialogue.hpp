#pragma once

#include <string_view>

#include "shared/context.hpp"

// What the two set-up programs share: the question that opens their form, the walk of the form
// with its save, the shared copy of the set-up record, its colours, and the way out.
namespace kestrel {

// The first label line of the record a set-up program takes when none has been saved.
inline constexpr int kUnsavedLabelFirstLine = 2;

// The walk range is the whole layout, with the program's rules for its fields.
void UseWholeLayout(Context& ctx, FieldRule fieldRules, FieldHook afterFieldShown);

// Asks question on line 25 with the Yes / No / Esc choice; true when it is answered Y.
bool AskToExamine(Context& ctx, std::string_view question);

// Walks the form from field 1 with the question hints and asks "Is Entry Correct": N walks it
// again, the edits kept; Y replaces the set-up record by the record work string, and when that
// fails says why on line 25 and asks again; Esc leaves with nothing written.
void WalkAndSave(Context& ctx);

// The shared copy of the set-up record from the set-up file (open as file 2 afterwards); when
// the file holds none, the start values with the unsaved first label line, put into the record
// work string and the file's record buffer, nothing written.
void LoadSetupCopy(Context& ctx);

// The colours of the shared copy (or the fixed ones, when a pair would hide its text), and the
// screen cleared in them.
void ApplySetupColours(Context& ctx);

// Closes the set-up file, asks for the program diskette, shows " .... OK .... " and hands
// control to program.
Transfer LeaveSetup(Context& ctx, std::string_view program);

}  // namespace kestrel
