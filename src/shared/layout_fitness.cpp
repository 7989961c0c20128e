/*
 * Checks the loaded screen layout against the fields a program needs and words the first mismatch
 * for the operator. LayoutMisfit only reads the context and returns the text; RequireLayout adds
 * the program and layout file names and throws, so its normal return means that no need failed.
 */
#include "shared/layout_fitness.hpp"

#include "platform/drives.hpp"
#include "platform/exit_status.hpp"
#include "platform/file_error.hpp"
#include "shared/context.hpp"
#include "shared/screen_layout.hpp"

namespace kestrel {

namespace {

std::string FieldWords(const FieldNeed& need) {
    return "field " + std::to_string(need.field) + " (" + std::string(need.name) + ")";
}

// Start and width must both match: an entry at position 5 that is 10 wide does not cover a span of
// 8 from 5.
bool Covers(const FieldEntry& entry, FieldSpan span) {
    return !IsLabelType(entry.type) && entry.position == span.position &&
           RecordWidth(entry.type, entry.length) == span.length;
}

}  // namespace

std::optional<std::string> LayoutMisfit(const Context& ctx, std::span<const FieldNeed> needs) {
    const int count = ctx.st.fieldCount;
    for (const FieldNeed& need : needs) {
        // With 4 fields loaded, a need for field 6 is passed over when optional and ends the check
        // when required.
        if (need.field < 1 || need.field > count) {
            if (!need.required) continue;
            if (count == 0) return "it holds no field: it is missing, empty or not a layout file";
            return "it has no " + FieldWords(need);
        }
        // The field number is the index itself, with no 1 subtracted; the check above keeps it
        // from 1 to count.
        const FieldEntry& entry = ctx.layout[static_cast<std::size_t>(need.field)];
        if (!Covers(entry, need.span)) {
            return FieldWords(need) + " must be a field of record positions " +
                   std::to_string(need.span.position) + " to " + std::to_string(need.span.End()) +
                   " that fits on the screen";
        }
        if (need.editable && entry.editable != 1) return FieldWords(need) + " must be editable";
    }
    return std::nullopt;
}

void RequireLayout(const Context& ctx, std::string_view program, std::span<const FieldNeed> needs,
                   MisfitStops stops) {
    auto misfit = LayoutMisfit(ctx, needs);
    if (!misfit) return;
    std::string file = ctx.platform.drives.ProgramFile(LayoutFileName(ctx)).string();
    const std::string message =
        std::string(program) + " cannot use the screen layout " + file + ": " + *misfit + ".";
    // Both exceptions carry the same exit status, so only their type tells a caller how much to
    // stop.
    if (stops == MisfitStops::kProgram) throw ProgramStopped(message, exit_status::kBadLayout);
    throw RunStopped(message, exit_status::kBadLayout);
}

}  // namespace kestrel
