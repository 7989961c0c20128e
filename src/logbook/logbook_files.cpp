#include "logbook/logbook_files.hpp"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/new_logbook.hpp"
#include "logbook/notices.hpp"
#include "logbook/store_notice.hpp"
#include "platform/file_error.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/field_store.hpp"
#include "shared/key_index.hpp"
#include "shared/rebuild_request.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

constexpr std::chrono::milliseconds kNoticePause{1500};

bool HoldsRecords(const Context& ctx) {
    return FileLength(ctx, kContactFile) >= contact_record::kLength;
}

// Whether a record after the default record holds a contact; the file is read in blocks, up to
// the first one found.
bool HoldsAContact(Context& ctx) {
    auto noContact = [](RecordNumber, std::string_view block) {
        for (std::size_t at = 0; at < block.size(); at += contact_record::kLength) {
            if (!IsEmptyRecord(kContactFile, block.substr(at, contact_record::kLength)))
                return false;
        }
        return true;
    };
    return !VisitRecordBlocks(ctx, kContactFile, 2, ContactCount(ctx), noContact);
}

// The index's header is not one the contacts can hang from: a key file of neither form, a link
// that is no link (a negative number, garbage), a link outside the files (the default record, or
// past the last record of the contact file or the key file), or no root while the contact file
// holds a contact; or the contact file holds more records than the key file's links can name.
// Every walk over such an index would show some of the contacts or none.
bool IndexHeaderIsDamaged(Context& ctx) {
    const std::optional<KeyHeader> header = ReadKeyHeader(ctx);
    if (!header || ContactCount(ctx) > ctx.keys.format.HighestLink()) return true;
    const auto keyRecords =
        static_cast<RecordNumber>(FileLength(ctx, kKeyFile) / ctx.keys.format.RecordLength());
    const RecordNumber last = std::min(ContactCount(ctx), keyRecords);
    for (RecordNumber record : {header->left, header->right, header->parent}) {
        if (record != 0 && (record < 2 || record > last)) return true;
    }
    return header->right == 0 && HoldsAContact(ctx);
}

// The contact file holds fewer records than its list told of: the operator learns which
// entries are there, since those after them are lost to this logbook.
void TellFileShort(Context& ctx) {
    const std::string last = std::to_string(ContactCount(ctx) - 1);
    TellOperator(ctx, "The contact file is shorter than its list tells (a copy cut short?).",
                 ContactCount(ctx) < 2
                     ? "It holds no entries."
                     : "The index is rebuilt from the entries it holds, 1 to " + last + ".",
                 [&] { Print(ctx, "Entries after " + last + " are not in the file"); });
}

// A new logbook was made in place of files of an earlier one: the operator learns where they are
// kept.
void TellSetAside(Context& ctx, const std::vector<SetAside>& setAside) {
    std::string kept = "Kept as";
    for (const SetAside& file : setAside)
        kept += (&file == &setAside.front() ? " " : ", ") + file.keptAs;
    TellOperator(ctx,
                 "The contact file holds no default record (emptied or cut short?), but the "
                 "logbook's other files held an earlier logbook.",
                 kept + ".", [&] { Print(ctx, "A new logbook is made"); });
}

// A damaged extension store is met when the logbook starts, as a damaged index is: set aside,
// the operator told, the contacts untouched. Only its framing at the start is looked at, so the
// start stays quick at any size; damage further in is met by the first command that reads it.
// One that cannot be looked at or set aside (a read-only folder) is left as it is, and told.
// True when the operator was told (and has answered).
bool TellDamagedStore(Context& ctx) {
    StoreRead read;
    try {
        read = GlanceAtFieldStore(ctx);
    } catch (const FileError& error) {
        TellOperator(ctx, "The extension store: " + std::string(error.what()) + ".",
                     "It is left as it is.", [&] { Print(ctx, "The contacts are untouched"); });
        return true;
    }
    if (!read.scan.damage) return false;
    MetEntry met;
    met.damage = read.scan.damage;
    met.setAsideAs = read.setAsideAs;
    TellStoreNote(ctx, met, 0);
    return true;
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
    if (FileLength(ctx, kKeyFile) < ctx.keys.format.RecordLength()) {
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
    SetContactCount(ctx, 0);
    OpenDataFile(ctx);
    if (HoldsRecords(ctx)) {
        CountRecords(ctx);
    } else if (std::vector<SetAside> setAside = MakeNewLogbook(ctx); !setAside.empty()) {
        TellSetAside(ctx, setAside);
        answered = true;
    }
    LoadDeletedList(ctx);
    if (TellDamagedStore(ctx)) answered = true;
    if (ContactCount(ctx) >= 2 && ctx.st.actionCode != action_code::kRebuildThenLogbook) {
        if (IndexRebuildRequested(ctx)) {
            ctx.st.actionCode = action_code::kRebuildThenLogbook;
            ClearLine(ctx, 25);
            Print(ctx, "The rebuild of the index was not completed: it is rebuilt first .... ");
        } else if (IndexHeaderIsDamaged(ctx)) {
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
