#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shared/record_layout.hpp"

// Whether the screen layout a program has loaded can serve it. A program reaches some fields
// of its layout by number and reads or writes them at fixed record positions; a layout that
// places them elsewhere, or leaves them out, would have the program work on the wrong bytes or
// wait for an edit that never comes.
namespace kestrel {

struct Context;

// What a program needs of one field of its layout, by field number.
struct FieldNeed {
    int field;              // the field number
    std::string_view name;  // how the operator knows the field: "Station Worked"
    FieldSpan span;         // the record positions the field must cover, no more and no fewer
    bool editable = false;  // the form must edit it
    bool required = true;   // false: a layout with fewer fields may leave it out; when there,
                            // it must still fit
};

// What the loaded layout lacks for the first need it fails, as words for the operator ("field
// 1 (Station Worked) must be editable"), or nothing when it serves every need. A field fits when
// it is a field of the record (not a label) that covers exactly its span and stands whole on the
// screen as the loader kept it.
std::optional<std::string> LayoutMisfit(const Context& ctx, std::span<const FieldNeed> needs);

// What a layout that cannot serve its program stops: the run (the logbook, without which no
// program has anything to work on), or only the program, which leaves for the menu.
enum class MisfitStops { kRun, kProgram };

// For a program's start, right after LoadLayout: when the loaded layout cannot serve it, stops
// the run (RunStopped) or the program (ProgramStopped) with a message that names program, the
// layout file and what it lacks, and exit_status::kBadLayout, before the program has opened or
// changed anything.
void RequireLayout(const Context& ctx, std::string_view program, std::span<const FieldNeed> needs,
                   MisfitStops stops = MisfitStops::kRun);

}  // namespace kestrel
