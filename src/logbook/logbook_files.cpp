#include "logbook/logbook_files.hpp"

#include <chrono>

#include "engine/new_logbook.hpp"
#include "logbook/notices.hpp"
#include "platform/number_text.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/key_index.hpp"
#include "shared/rebuild_request.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

constexpr std::chrono::milliseconds kNoticePause{1500};

bool HoldsRecords(const Context& ctx) {
    return FileLength(ctx, kContactFile) >= contact_record::kLength;
}

// The index has no root that a link can hold, or none while the contact file holds a contact:
// it knows none of them, and every walk over it would end at once.
bool IndexMissesTheContacts(Context& ctx) {
    ReadRecord(ctx, kKeyFile, 1);
    auto root = ReadLink(RecordBuffer(ctx, kKeyFile), KeyLink::Right);
    if (!root) return true;
    if (*root != 0) return false;
    for (RecordNumber record = 2; record <= RecordNumberOf(ContactCount(ctx)); ++record) {
        ReadRecord(ctx, kContactFile, record);
        if (!IsEmptyRecord(kContactFile, RecordBuffer(ctx, kContactFile))) return true;
    }
    return false;
}

// The contact file holds fewer records than its list told of: the operator learns which
// entries are there, since those after them are lost to this logbook.
void TellFileShort(Context& ctx) {
    const std::string last = NumberText(ContactCount(ctx) - 1).substr(1);
    TellOperator(ctx, "The contact file is shorter than its list tells (a copy cut short?).",
                 ContactCount(ctx) < 2
                     ? "It holds no entries."
                     : "The index is rebuilt from the entries it holds, 1 to " + last + ".",
                 [&] { Print(ctx, "Entries after " + last + " are not in the file"); });
}

}  // namespace

bool OpenLogbookFiles(Context& ctx, Logbook& logbook) {
    logbook.callField = 1;
    ctx.st.fileSelector = kContactFile;
    ctx.st.keyFileSelector = kContactFile;
    OpenKeyFile(ctx);
    OpenDataFile(ctx);
    // A key file without a whole header record holds no index: one is rebuilt for the contacts
    // the file holds.
    if (FileLength(ctx, kKeyFile) < kKeyFileFormat.RecordLength()) {
        if (FileLength(ctx, kContactFile) >= 2 * contact_record::kLength) AskForRebuild(ctx);
        WriteKeyHeader(ctx);
    }
    bool answered = false;  // the operator has read the notice and answered it
    auto beforeReplacing = [&ctx](ListCheck) { AskForRebuild(ctx); };
    switch (HoldsRecords(ctx) ? CheckDeletedList(ctx, beforeReplacing) : ListCheck::Trusted) {
        case ListCheck::Trusted:
            break;
        case ListCheck::Replaced:
            ClearLine(ctx, 25);
            Print(ctx, "New Deleted Entry Pointer File .... ");
            break;
        case ListCheck::FileShort:
            TellFileShort(ctx);
            answered = true;
            break;
    }
    ContactCount(ctx) = 0;
    OpenDataFile(ctx);
    if (HoldsRecords(ctx)) {
        CountRecords(ctx);
    } else {
        StartNewContactFile(ctx);
    }
    LoadDeletedList(ctx);
    if (ContactCount(ctx) >= 2 && ctx.st.actionCode != action_code::kRebuildThenLogbook) {
        if (IndexRebuildRequested(ctx)) {
            ctx.st.actionCode = action_code::kRebuildThenLogbook;
            ClearLine(ctx, 25);
            Print(ctx, "The rebuild of the index was not completed: it is rebuilt first .... ");
        } else if (IndexMissesTheContacts(ctx)) {
            AskForRebuild(ctx);
            ClearLine(ctx, 25);
            Print(ctx, "The index of the logbook is damaged: it is rebuilt first .... ");
        }
    }
    if (ContactCount(ctx) >= 2 && ctx.st.actionCode == action_code::kRebuildThenLogbook) {
        // Long enough to read what line 25 tells of the files before the rebuild starts.
        if (!answered) Pause(ctx, kNoticePause);
        return false;
    }
    if (ctx.st.actionCode == action_code::kRebuildThenLogbook)
        ctx.st.actionCode = action_code::kNothing;
    if (ContactCount(ctx) < 2) logbook.newLogbook.assign(1, 'Y');
    return true;
}

}  // namespace kestrel
