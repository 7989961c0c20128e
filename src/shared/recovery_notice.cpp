/*
 * Turns the result of a journal recovery into wording for the operator. NoticeOf chooses the two
 * texts; RecoveryText joins them and TellRecovery lays them out on the screen, so both say the
 * same.
 */
#include "shared/recovery_notice.hpp"

#include "shared/screen.hpp"

namespace kestrel {

RecoveryNotice NoticeOf(const JournalRecovery& found) {
    using Outcome = JournalRecovery::Outcome;
    switch (found.outcome) {
        case Outcome::kDiscarded:
            return {"A change journal was removed unapplied",
                    "It did not check out (" + found.why + "): the logbook is used as it stands."};
        case Outcome::kSetAside:
            return {"Files do not belong to the interrupted change: left as they are",
                    "Its journal, not applied (" + found.why + "), is kept as " + found.setAsideAs +
                        "; the logbook is used as it stands."};
        case Outcome::kOtherVersion:
            return {"A change journal of another version was set aside",
                    "Nothing of it was applied: it is kept as " + found.setAsideAs +
                        ", and the logbook is used as it stands."};
        case Outcome::kKept:
            return {"An interrupted change was found complete and kept",
                    "Every file holds that change whole: nothing was undone."};
        // kNone shares the undone wording, so ask for a notice only when a journal was found.
        case Outcome::kNone:
        case Outcome::kUndone:
            break;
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
