/*
 * Opens, makes and reads the logbook for a command-line tool, through one ToolSession that owns
 * the context. OpenLogbook comes first: it gives the number of records, or 0 where no logbook is
 * accepted, and MakeLogbook can then make one. The record count of either goes to
 * ReadStoredContacts, whose result CountContacts goes through.
 */
#include "adif/tool_logbook.hpp"

#include <system_error>

#include "adif/kwadif_status.hpp"
#include "engine/contact_layout.hpp"
#include "engine/new_logbook.hpp"
#include "engine/start_values.hpp"
#include "platform/file_error.hpp"
#include "platform/large_buffer.hpp"
#include "shared/data_files.hpp"
#include "shared/journaled_files.hpp"
#include "shared/key_index.hpp"
#include "shared/layout_fitness.hpp"
#include "shared/recovery_notice.hpp"
#include "shared/screen_layout.hpp"

namespace kestrel {

namespace fs = std::filesystem;

// folder_ is copied from config before config is moved into drives_. The members are built in the
// order of their declaration, so platform_ and ctx_ refer to members that stand before them.
ToolSession::ToolSession(Drives::Config config, Clock& clock)
    : folder_(config.currentDirectory),
      drives_(WithJournaledFiles(std::move(config))),
      printer_(PrinterFromEnvironment(folder_)),
      platform_{terminal_, clock, drives_, *printer_},
      ctx_(ProgramStart{state_, screen_, platform_}) {
    SetStartValues(state_);
    // Set after the start values, so that those cannot overwrite the selectors.
    state_.fileSelector = kContactFile;
    state_.keyFileSelector = kContactFile;
}

std::size_t OpenLogbook(ToolSession& session, ToolReport& report, NoLogbook absent) {
    Context& ctx = session.Ctx();
    const fs::path folder = session.Folder();
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        throw RunStopped("There is no folder " + folder.string() + ".", kwadif_status::kUsage);
    }
    const DataFileKind kind = *DataFileOf(kContactFile);
    const fs::path path = ctx.platform.drives.DataFile(ctx.st.dataPath + std::string(kind.name));
    // Told before the size is looked at, so that a recovery is reported even when the folder is
    // then refused.
    for (const Drives::Recovery& recovery : ctx.platform.drives.TakeRecoveries())
        report.Line("kwadif: " + RecoveryText(recovery.found));
    const auto size = fs::file_size(path, error);
    // The error is tested first because a failed file_size gives the largest value there is, which
    // would pass as a long file. A file shorter than one record counts as no logbook.
    if (!error && size >= kind.recordLength) {
        OpenDataFile(ctx, kContactFile);
        return static_cast<std::size_t>(FileLength(ctx, kContactFile) / kind.recordLength);
    }
    if (absent == NoLogbook::kRefuse) {
        throw RunStopped("There is no logbook in " + folder.string() + " (" +
                             std::string(kind.name) +
                             (error ? " is missing" : " holds no default record") +
                             "): start Kestrel there once, or import an ADI file into it, to "
                             "make one.",
                         kwadif_status::kUsage);
    }
    LoadLayout(ctx);
    RequireLayout(ctx, "kwadif", kContactLayoutNeeds);
    return 0;
}

std::size_t MakeLogbook(ToolSession& session, ToolReport& report) {
    Context& ctx = session.Ctx();
    OpenDataFile(ctx, kContactFile);
    OpenKeyFile(ctx);
    for (const SetAside& file : MakeNewLogbook(ctx))
        report.Line("kwadif: " + file.file + " held part of an earlier logbook: it is kept as " +
                    file.keptAs + ".");
    return static_cast<std::size_t>(FileLength(ctx, kContactFile) / contact_record::kLength);
}

StoredContacts ReadStoredContacts(Context& ctx, std::size_t records) {
    // Record 1 is the default record, not a contact: 5 records give 4 contacts read from record 2
    // on, while 0 or 1 give none and read nothing.
    const std::size_t count = records > 1 ? records - 1 : 0;
    std::string bytes = LargeBuffer(count * kRecordWorkLength);
    if (count > 0) ReadRecords(ctx, kContactFile, 2, count, bytes);
    return StoredContacts(std::move(bytes), count);
}

std::size_t CountContacts(const StoredContacts& contacts) {
    std::size_t count = 0;
    // Empty records keep their place in the file, so the count can be lower than Size().
    for (std::size_t i = 0; i < contacts.Size(); ++i)
        count += IsEmptyRecord(kContactFile, contacts.Record(i)) ? 0 : 1;
    return count;
}

}  // namespace kestrel
