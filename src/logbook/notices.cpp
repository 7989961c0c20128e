/*
 * Draws notices at the foot of the screen, holds them until a key is pressed and wipes them again;
 * the more specific notices all end in TellOperator. Those that concern a damaged index go through
 * AskForRebuild first, so the rebuild is already requested while the operator is still being asked
 * for a key.
 */
#include "logbook/notices.hpp"

#include <string>

#include "shared/key_index.hpp"
#include "shared/rebuild_request.hpp"
#include "shared/screen.hpp"

namespace kestrel {

void TellOperator(Context& ctx, std::string_view why, std::string_view then,
                  const std::function<void()>& outcome) {
    Bell(ctx);
    const int first = PrintLinesUpTo(ctx, 23, why);
    ClearLine(ctx, 24);
    Print(ctx, then);
    ClearLine(ctx, 25);
    outcome();
    ShowPressEnter(ctx);
    WaitKey(ctx);
    for (int line = first; line <= 25; ++line)
        ClearLine(ctx, line);
}

void AskForRebuild(Context& ctx) {
    RequestIndexRebuild(ctx);
    ctx.st.actionCode = action_code::kRebuildThenLogbook;
}

void TellIndexDamaged(Context& ctx, std::string_view outcome) {
    AskForRebuild(ctx);
    TellOperator(ctx, "The index of the logbook is damaged.",
                 "The index is rebuilt when you leave the logbook.", [&] { Print(ctx, outcome); });
}

bool TellIfIndexDamaged(Context& ctx, IndexStatus status, std::string_view outcome) {
    if (status != IndexStatus::Damaged) return false;
    TellIndexDamaged(ctx, outcome);
    return true;
}

void TellNotDone(Context& ctx, const Undone& undone, std::string_view subject,
                 std::string_view notDone) {
    if (undone.rebuildIndex) AskForRebuild(ctx);
    const std::string& reason = undone.reason;
    // Only the first character is upper-cased. The second substr starts at 0 for an empty reason,
    // because starting at 1 would throw.
    std::string because =
        FoldUpperText(reason.substr(0, 1)) + reason.substr(std::min<std::size_t>(1, reason.size()));
    TellOperator(ctx, because,
                 undone.rebuildIndex ? "The index is rebuilt when you leave the logbook." : "",
                 [&] {
                     Print(ctx, subject);
                     PrintHighlighted(ctx, " NOT ");
                     Print(ctx, " " + std::string(notDone));
                 });
}

}  // namespace kestrel
