#pragma once

#include <string_view>

#include "shared/context.hpp"

// The radio in the add of a contact, when the run has one (KESTREL_RIG): the frequency and the
// mode left blank with Enter take the rig's values, and row 3 shows what the rig reads while the
// form is open. A rig that cannot be read is told once on line 25, until it is read again; its
// fields stay blank for the operator to type. Without a rig nothing here asks anything.
namespace kestrel {

// Asks the rig and shows its frequency and mode on row 3 (from column 37).
void ShowRigReading(Context& ctx);
// Blanks the rig's reading on row 3.
void BlankRigReading(Context& ctx);

// For the field the form has loaded: when it is the frequency or the mode field of a contact
// being added, left blank with Enter (not with an arrow), WorkText becomes the rig's value in
// the field's own form ("  14.074", "SSB"); blank when the rig gives none the field can take,
// the operator told why. Any other field, mode or key leaves WorkText as it is.
void FillFromRig(Context& ctx, std::string_view entered);

}  // namespace kestrel
