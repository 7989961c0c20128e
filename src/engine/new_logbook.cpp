#include "engine/new_logbook.hpp"

#include <filesystem>

#include "platform/clock.hpp"
#include "platform/file_replace.hpp"
#include "shared/contact_date.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/key_index.hpp"
#include "shared/screen_layout.hpp"

namespace kestrel {

namespace {

// The files of an earlier logbook beside a contact file without its default record, each set
// aside under a name that says so: a contact file cut short, a key file with more than its header,
// a list that tells of records. The slots of all three are closed.
std::vector<SetAside> SetAsideEarlierFiles(Context& ctx) {
    OpenDeletedList(ctx);
    const std::filesystem::path files[] = {FilePath(ctx, kContactFile), FilePath(ctx, kKeyFile),
                                           FilePath(ctx, kDeletedList)};
    const bool holdsSomething[] = {FileLength(ctx, kContactFile) > 0,
                                   FileLength(ctx, kKeyFile) > ctx.keys.format.RecordLength(),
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

// The default record of a new logbook: the start values of the loaded layout, today's date and
// "NN" as its QSL marks.
std::string NewDefaultRecord(Context& ctx) {
    ctx.st.recordWork.assign(kRecordWorkLength, ' ');
    StartValues(ctx, 1, ctx.st.fieldCount);
    PutField(ctx.st.recordWork, contact_record::kDate, ContactDateText(ctx.platform.clock.Today()));
    PutField(ctx.st.recordWork, contact_record::kQslMarks, "NN");
    return ctx.st.recordWork;
}

}  // namespace

void WriteKeyHeader(Context& ctx) {
    RecordBuffer(ctx, kKeyFile).assign(ctx.keys.format.RecordLength(), '\0');
    WriteRecord(ctx, kKeyFile, 1);
    SyncFile(ctx, kKeyFile);
}

std::vector<SetAside> MakeNewLogbook(Context& ctx) {
    const std::filesystem::path contactPath = FilePath(ctx, kContactFile);
    std::vector<SetAside> setAside = SetAsideEarlierFiles(ctx);
    ctx.st.recordCount[kContactFile] = 1;
    ResetDeletedList(ctx);
    OpenKeyFile(ctx);
    DeleteRecordFile(ctx, kKeyFile);
    OpenKeyFile(ctx);
    WriteKeyHeader(ctx);
    // The contact file with its default record comes last and whole: until it is in place, a
    // start finds no default record and makes the logbook again.
    const Replaced replaced = ReplaceFile(contactPath, NewDefaultRecord(ctx));
    if (!replaced.Durable()) throw *replaced.folderFailure;
    OpenDataFile(ctx, kContactFile);
    return setAside;
}

std::optional<Undone> DateDefaultRecord(Context& ctx, bool newLogbook) {
    return RunAllOrNothing(ctx, [&]() -> std::optional<Undone> {
        ReadRecord(ctx, kContactFile, 1);
        ctx.st.recordWork = RecordBuffer(ctx, kContactFile);
        PutField(ctx.st.recordWork, contact_record::kDate,
                 ContactDateText(ctx.platform.clock.Today()));
        if (newLogbook) PutField(ctx.st.recordWork, contact_record::kQslMarks, "NN");
        RecordBuffer(ctx, kContactFile) = ctx.st.recordWork;
        WriteRecord(ctx, kContactFile, 1);
        return std::nullopt;
    });
}

}  // namespace kestrel
