/*
 * Reads a logbook's contacts, field store and set-up record into one LogbookCopy, in one of two
 * ways. ReadLogbookCopy first opens the logbook through the session; only a refusal with
 * kLogbookInUse sends it on to CopyBesideARun. That reads the bytes of the three files in one
 * call, tries again while no whole reading is had, and hands them to CopyOfFiles to be cut into
 * records. Either way the contacts start at record 2, the store is tied to them by record number,
 * and the store's notes are reported at the end.
 */
#include "adif/logbook_copy.hpp"

#include <chrono>
#include <string>

#include "adif/kwadif_status.hpp"
#include "platform/commit_lock.hpp"
#include "platform/exit_status.hpp"
#include "platform/file_error.hpp"
#include "shared/data_files.hpp"
#include "shared/field_store_notes.hpp"
#include "shared/record_layout.hpp"
#include "shared/setup_record.hpp"

namespace kestrel {

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kLength = contact_record::kLength;

// The copy of a folder's files read between two changes of the run that has them open.
LogbookCopy CopyOfFiles(const fs::path& folder, const std::string& contactFile,
                        const std::string& contactBytes, std::optional<std::string> store,
                        const std::optional<std::string>& setup) {
    // Whole records only: a file of three records and a few bytes more counts as 3, which gives 2
    // contacts after the default record.
    const std::size_t records = contactBytes.size() / kLength;
    if (records == 0) {
        throw RunStopped("There is no logbook in " + folder.string() + " yet (" + contactFile +
                             " holds no default record) for the Kestrel run that has it open; "
                             "nothing was exported.",
                         kwadif_status::kUsage);
    }
    LogbookCopy copy{StoredContacts(contactBytes.substr(kLength), records - 1), {}, {}};
    // A set-up file shorter than one record leaves copy.setup empty; bytes past its first record
    // are ignored.
    if (setup && setup->size() >= setup_record::kLength)
        copy.setup = WithSoundNumbers(setup->substr(0, setup_record::kLength));
    if (!store || store->empty()) return copy;
    StoreScan scan = ScanFieldStore(StoreBytes(std::move(*store)));
    if (scan.damage) {
        // Set aside by the run when it meets it, not by a reader beside it.
        copy.store.damage = std::move(scan.damage);
        return copy;
    }
    copy.store = TieStoreEntries(
        std::move(scan.entries), [&](std::uint64_t number) -> std::optional<std::string_view> {
            // Numbers count from 1, so 0 is refused before the subtraction, which would wrap
            // round. The views given point into contactBytes, which the caller holds until this
            // function returns.
            if (number < 1 || number > records) return std::nullopt;
            return std::string_view(contactBytes).substr((number - 1) * kLength, kLength);
        });
    return copy;
}

LogbookCopy CopyBesideARun(ToolSession& session, const RunStopped& inUse) {
    Context& ctx = session.Ctx();
    const std::string contactFile(DataFileOf(kContactFile)->name);
    const std::string setupFile(DataFileOf(kSetupFile)->name);
    const fs::path folder = ctx.platform.drives.DataDirectory(ctx.st.dataPath + contactFile);
    for (int attempt = 1;; ++attempt) {
        FolderRead read;
        try {
            read = ReadBetweenOperations(folder,
                                         {contactFile, std::string(kFieldStoreName), setupFile});
        } catch (const FileError&) {
            // A folder where the commit lock cannot be made (one not to be written): no copy
            // beside the run is had, and the export is refused as before.
            throw inUse;
        }
        if (read.outcome == FolderRead::Outcome::kRead) {
            // The bytes stand in the order of the names asked for: contacts, store, set-up.
            // Without a contact file another try is not worth making, so the loop is left for the
            // refusal below it.
            if (!read.bytes[0]) break;
            return CopyOfFiles(folder, contactFile, *read.bytes[0], std::move(read.bytes[1]),
                               read.bytes[2]);
        }
        // The last try throws before the pause, so 50 tries hold 49 pauses of 100 ms: about 4.9
        // seconds, besides the reads themselves.
        if (attempt == kCopyTries) {
            throw RunStopped(
                "This logbook (" + folder.string() +
                    ") is open in another Kestrel run, which is in the middle of a change "
                    "that has not come to an end; nothing was exported. Try again once it has.",
                exit_status::kLogbookInUse);
        }
        ctx.platform.clock.Pause(std::chrono::milliseconds(kCopyPauseMilliseconds));
    }
    throw RunStopped("There is no logbook in " + folder.string() + " (" + contactFile +
                         " is missing); nothing was exported.",
                     kwadif_status::kUsage);
}

}  // namespace

LogbookCopy ReadLogbookCopy(ToolSession& session, ToolReport& report) {
    LogbookCopy copy;
    try {
        Context& ctx = session.Ctx();
        const std::size_t records = OpenLogbook(session, report);
        copy.contacts = ReadStoredContacts(ctx, records);
        // The store is tied to the contacts as read; record 1, the default record, is not
        // among them.
        std::string first;
        copy.store =
            LoadFieldStore(ctx, [&](std::uint64_t number) -> std::optional<std::string_view> {
                // Record 2 is contact 0. Testing for 2 or more first keeps the unsigned
                // subtraction from wrapping for 0 and 1.
                if (number >= 2 && number - 2 < copy.contacts.Size())
                    return copy.contacts.Record(static_cast<std::size_t>(number - 2))
                        .substr(0, kLength);
                if (number != 1 || records == 0) return std::nullopt;
                // Read only when the store asks for record 1. The view returned points into first,
                // which is therefore declared outside the lambda.
                ReadRecords(ctx, kContactFile, 1, 1, first);
                return first;
            });
        const std::string setupName = ctx.st.dataPath + std::string(DataFileOf(kSetupFile)->name);
        std::error_code error;
        // With an error_code the test does not throw: a set-up file whose state cannot be told
        // counts as absent.
        if (fs::is_regular_file(ctx.platform.drives.DataFile(setupName), error)) {
            copy.setup = ReadSetupFile(ctx);
            CloseFile(ctx, kSetupFile);
        }
    } catch (const RunStopped& stopped) {
        if (stopped.ExitStatus() != exit_status::kLogbookInUse) throw;
        // Replaces the copy as a whole, so nothing from the failed opening is mixed in. The line
        // below is reported only once this has succeeded.
        copy = CopyBesideARun(session, stopped);
        report.Line(
            "kwadif: the logbook is open in a Kestrel run: it is read as it stands "
            "between two of that run's changes.");
    }
    for (const std::string& note : FieldStoreNotes(copy.store))
        report.Line("kwadif: " + note);
    return copy;
}

}  // namespace kestrel
