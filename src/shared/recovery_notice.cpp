#include "shared/recovery_notice.hpp"

#include "shared/screen.hpp"

namespace kestrel {

RecoveryNotice NoticeOf(const JournalRecovery& found) {
    if (found.outcome == JournalRecovery::Outcome::kDiscarded) {
        return {"A change journal was removed unapplied",
                "It did not check out (" + found.why + "): the logbook is used as it stands."};
    }
    return {"An interrupted change was undone", "The logbook is as it was before that change."};
}

std::string RecoveryText(const JournalRecovery& found) {
    RecoveryNotice notice = NoticeOf(found);
    return notice.outcome + ". " + notice.detail;
}

void TellRecovery(Context& ctx, const JournalRecovery& found) {
    RecoveryNotice notice = NoticeOf(found);
    Bell(ctx);
    const int first = PrintLinesUpTo(ctx, 24, notice.detail);
    ClearLine(ctx, 25);
    Print(ctx, notice.outcome);
    ShowPressEnter(ctx);
    WaitKey(ctx);
    for (int line = first; line <= 25; ++line)
        ClearLine(ctx, line);
}

}  // namespace kestrel
