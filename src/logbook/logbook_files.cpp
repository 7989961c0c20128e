#include "logbook/logbook_files.hpp"

#include <algorithm>
#include <chrono>

#include "logbook/notices.hpp"
#include "platform/clock.hpp"
#include "platform/file_replace.hpp"
#include "platform/number_text.hpp"
#include "shared/all_or_nothing.hpp"
#include "shared/contact_date.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/key_index.hpp"
#include "shared/rebuild_request.hpp"
#include "shared/screen.hpp"
#include "shared/screen_layout.hpp"

namespace kestrel {

namespace {

constexpr std::chrono::milliseconds kNoticePause{1500};

bool HoldsRecords(const Context& ctx) {
    return FileLength(ctx, kContactFile) >= contact_record::kLength;
}

void WriteKeyHeader(Context& ctx) {
    RecordBuffer(ctx, kKeyFile).assign(kKeyFileFormat.RecordLength(), '\0');
    WriteRecord(ctx, kKeyFile, 1);
    SyncFile(ctx, kKeyFile);
}

// The files of an earlier logbook beside a contact file without its default record, each set
// aside under a name that says so: a contact file cut short, a key file with more than its header,
// a list that tells of records. The slots of all three are closed.
std::vector<SetAside> SetAsideEarlierFiles(Context& ctx) {
    OpenDeletedList(ctx);
    const std::filesystem::path files[] = {FilePath(ctx, kContactFile), FilePath(ctx, kKeyFile),
                                           FilePath(ctx, kDeletedList)};
    const bool holdsSomething[] = {FileLength(ctx, kContactFile) > 0,
                                   FileLength(ctx, kKeyFile) > kKeyFileFormat.RecordLength(),
                                   ListTellsOfRecords(ctx)};
    CloseFile(ctx, kContactFile);
    CloseFile(ctx, kKeyFile);
    std::vector<SetAside> setAside;
    for (std::size_t i = 0; i < std::size(files); ++i) {
        if (holdsSomething[i])
            setAside.push_back(
                {files[i].filename().string(), SetFileAside(files[i]).filename().string()});
    }
    return setAside;
}

}  // namespace

std::vector<SetAside> MakeNewLogbook(Context& ctx) {
    const std::filesystem::path contactPath = FilePath(ctx, kContactFile);
    std::vector<SetAside> setAside = SetAsideEarlierFiles(ctx);
    ContactCount(ctx) = 1;
    ResetDeletedList(ctx);
    OpenKeyFile(ctx);
    DeleteRecordFile(ctx, kKeyFile);
    OpenKeyFile(ctx);
    WriteKeyHeader(ctx);
    ctx.st.recordWork.assign(kRecordWorkLength, ' ');
    StartValues(ctx, 1, ctx.st.fieldCount);
    PutField(ctx.st.recordWork, contact_record::kDate, ContactDateText(ctx.platform.clock.Today()));
    PutField(ctx.st.recordWork, contact_record::kQslMarks, "NN");
    // The contact file with its default record comes last and whole: until it is in place, a
    // start finds no default record and makes the logbook again.
    const Replaced replaced = ReplaceFile(contactPath, ctx.st.recordWork);
    if (!replaced.Durable()) throw *replaced.folderFailure;
    OpenDataFile(ctx, kContactFile);
    return setAside;
}

namespace {

// The index's header is not one the contacts can hang from: a link that is no link (a negative
// number, garbage), a link outside the files (the default record, or past the last record of the
// contact file or the key file), or no root while the contact file holds a contact. Every walk
// over such an index would show some of the contacts or none.
bool IndexHeaderIsDamaged(Context& ctx) {
    ReadRecord(ctx, kKeyFile, 1);
    const std::string header = RecordBuffer(ctx, kKeyFile);
    const double keyRecords =
        static_cast<double>(FileLength(ctx, kKeyFile) / kKeyFileFormat.RecordLength());
    const double last = std::min(ContactCount(ctx), keyRecords);
    for (KeyLink link : {KeyLink::Left, KeyLink::Right, KeyLink::Parent}) {
        auto record = ReadLink(header, link);
        if (!record) return true;
        if (*record != 0 && (*record < 2 || *record > last)) return true;
    }
    if (*ReadLink(header, KeyLink::Right) != 0) return false;
    for (double record = 2; record <= ContactCount(ctx); ++record) {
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
    } else if (std::vector<SetAside> setAside = MakeNewLogbook(ctx); !setAside.empty()) {
        TellSetAside(ctx, setAside);
        answered = true;
    }
    LoadDeletedList(ctx);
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

std::optional<Undone> DateDefaultRecord(Context& ctx, const Logbook& logbook) {
    return RunAllOrNothing(ctx, [&]() -> std::optional<Undone> {
        ReadRecord(ctx, kContactFile, 1);
        ctx.st.recordWork = RecordBuffer(ctx, kContactFile);
        PutField(ctx.st.recordWork, contact_record::kDate,
                 ContactDateText(ctx.platform.clock.Today()));
        if (logbook.newLogbook == "Y") PutField(ctx.st.recordWork, contact_record::kQslMarks, "NN");
        RecordBuffer(ctx, kContactFile) = ctx.st.recordWork;
        WriteRecord(ctx, kContactFile, 1);
        return std::nullopt;
    });
}

}  // namespace kestrel
