#include "adif/adif_import.hpp"

#include <algorithm>
#include <istream>
#include <memory>
#include <string>

#include "adif/adif_reader.hpp"
#include "adif/confirmation_import.hpp"
#include "adif/contact_import.hpp"
#include "adif/contact_spool.hpp"
#include "adif/extension_fields.hpp"
#include "adif/file_kind.hpp"
#include "adif/kwadif_status.hpp"
#include "adif/logbook_index.hpp"
#include "adif/qso_identity.hpp"
#include "adif/text_set.hpp"
#include "platform/file_error.hpp"
#include "platform/regular_input.hpp"
#include "shared/all_or_nothing.hpp"
#include "shared/call_key.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/field_store.hpp"
#include "shared/key_index.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

namespace {

namespace cr = contact_record;
namespace fs = std::filesystem;

struct InputFile {
    fs::path path;
    std::unique_ptr<RegularInput> file;
};

[[noreturn]] void Unreadable(const fs::path& path, const std::string& why) {
    throw RunStopped(path.string() + " cannot be read: " + why + "; nothing was imported.",
                     kwadif_status::kUsage);
}

// Every file opened before the logbook is touched, so that a name mistyped costs nothing and
// an input that would never end (a device, a pipe) never holds the logbook.
std::vector<InputFile> OpenInputs(const std::vector<fs::path>& paths) {
    std::vector<InputFile> inputs;
    for (const fs::path& path : paths) {
        RegularInput::Opening opening = RegularInput::Open(path);
        if (!opening.input) Unreadable(path, opening.refusal);
        inputs.push_back({path, std::move(opening.input)});
    }
    return inputs;
}

// A QSO with the fields every log has takes at least this much of an ADI file.
constexpr std::uint64_t kLeastBytesPerQso = 100;

// The QSOs of the files on their way into the logbook.
class ImportRun {
public:
    // expected: about how many QSOs the files hold.
    ImportRun(Context& ctx, const StoredContacts& stored, std::size_t expected,
              const CivilDate& today, ToolReport& report)
        : today_(today),
          report_(report),
          confirmations_(ctx, stored, today,
                         [this](const std::string& line) { report_.Line(line); }) {
        // Room for the contacts there are and those the files will bring, so the set of QSOs
        // seldom grows; stations are fewer, and their set grows as they come.
        identities_.Reserve(std::min<std::size_t>(stored.Size() + expected,
                                                  static_cast<std::size_t>(MostIndexedRecords())));
        for (std::size_t i = 0; i < stored.Size(); ++i) {
            const std::string_view contact = stored.Record(i);
            if (IsEmptyRecord(kContactFile, contact)) continue;
            QsoIdentity(contact, today_, identity_);
            identities_.Insert(identity_);
            keys_.Insert(CallKeyOf(contact));
        }
        settings_.today = today_;
        settings_.workedBefore = [this](std::string_view key) { return keys_.Contains(key); };
    }

    // Reads one file through; gives whether all of it went in as it stood.
    bool Read(InputFile& input) {
        const std::string name = input.path.string();
        TransferSummary summary(name + ":",
                                [this](const std::string& line) { report_.Line(line); });
        std::istream& stream = input.file->Stream();
        const std::string start = FileStart(input);
        if (std::optional<std::string> why = NotAdiByItsStart(start)) return NotAdi(name, *why);
        confirmations_.BeginFile(name + ":");
        AdifReader reader(stream);
        AdifRecord record;
        std::string reason;
        // The header is read through before the first record.
        std::optional<UserFieldDefinitions> users;
        for (;;) {
            const ReadStatus status = reader.Next(record, reason);
            if (status == ReadStatus::kEnd) break;
            if (status == ReadStatus::kBroken) {
                summary.AddBroken(record.line, reason);
            } else {
                if (!users) users.emplace(reader.Header());
                Take(record, *users, summary);
            }
            report_.Progress(name, reader.BytesRead(), input.file->Size());
        }
        if (stream.bad()) Unreadable(input.path, "the system failed to read it");
        if (!reader.SawAdif()) return NotAdi(name, NotAdiWithoutTags(start));
        report_.Line("kwadif: " + name + ": " + CountOf(summary.Records(), "QSO", "QSOs") +
                     " read: " + std::to_string(summary.Taken()) + " new, " +
                     CountOf(summary.Skipped(), "duplicate", "duplicates") +
                     " skipped (in the logbook or earlier in the files), " +
                     std::to_string(summary.Refused()) + " refused, " +
                     std::to_string(summary.Broken()) + " broken, " +
                     std::to_string(summary.Changed()) + " with a value cut or changed");
        if (std::optional<std::string> confirmed = confirmations_.EndFile())
            report_.Line("kwadif: " + name + ": " + *confirmed);
        report_.Details(summary, "kwadif: " + name + ": ");
        return summary.Clean();
    }

    // The new contacts in the order they came, each with the fields its record cannot hold; no
    // more are kept than the logbook can hold.
    ContactSpool& Contacts() { return contacts_; }
    // Once every file is read: the QSOs met are no longer asked about, and their room is given
    // back before the logbook is written.
    void ForgetQsosMet() {
        identities_.Release();
        keys_.Release();
    }
    std::size_t NewCount() const { return newCount_; }
    ConfirmationImport& Confirmations() { return confirmations_; }

private:
    // The first bytes of the file, the stream put back to its start.
    static std::string FileStart(InputFile& input) {
        std::istream& stream = input.file->Stream();
        std::string start(kFileStartBytes, '\0');
        stream.read(start.data(), static_cast<std::streamsize>(start.size()));
        start.resize(static_cast<std::size_t>(std::max<std::streamsize>(stream.gcount(), 0)));
        if (stream.bad()) Unreadable(input.path, "the system failed to read it");
        stream.clear();
        stream.seekg(0);
        return start;
    }

    bool NotAdi(const std::string& name, const std::string& why) {
        report_.Line("kwadif: " + name + ": refused, not an ADI file: " + why +
                     "; nothing of it was imported.");
        return false;
    }

    // A QSO read: refused, one the logbook holds already, or a new contact.
    void Take(const AdifRecord& record, const UserFieldDefinitions& users,
              TransferSummary& summary) {
        ImportedContact imported = ImportContact(record, settings_);
        if (imported.notes.Refused()) {
            summary.Add(imported.notes);
            return;
        }
        const ConfirmationImport::Outcome confirmation =
            confirmations_.Take(record, imported.contact);
        if (confirmation == ConfirmationImport::Outcome::kApplied ||
            confirmation == ConfirmationImport::Outcome::kKnown) {
            summary.AddSkipped();
            return;
        }
        QsoIdentity(imported.contact, today_, identity_);
        // The station's place is fetched while the QSO's is looked up: both are far apart in
        // memory, and waiting for one after the other is much of the time of a look-up.
        keys_.Prefetch(CallKeyOf(imported.contact));
        if (!identities_.Insert(identity_)) {
            summary.AddSkipped();
            return;
        }
        AddContact(record, users, imported, summary);
    }

    void AddContact(const AdifRecord& record, const UserFieldDefinitions& users,
                    ImportedContact& imported, TransferSummary& summary) {
        keys_.Insert(CallKeyOf(imported.contact));
        std::vector<StoredField> fields = beyond_.Keep(record, imported, users, {today_});
        summary.Add(imported.notes);
        ++newCount_;
        if (static_cast<RecordNumber>(contacts_.Size()) < MostIndexedRecords()) {
            contacts_.Add(imported.contact, fields);
        }
    }

    CivilDate today_;
    ToolReport& report_;
    ImportSettings settings_;
    TextSet identities_;
    std::string identity_;  // the room of the last one made
    TextSet keys_;          // call-district keys in the logbook and taken
    BeyondRecord beyond_;
    ContactSpool contacts_;
    std::size_t newCount_ = 0;
    ConfirmationImport confirmations_;
};

// The deleted-entry list made to count the records the contact file holds: a list behind the
// file would hand out numbers of records in use. A new one lists no record; the index rebuild
// after the import lists every empty one again.
void MatchListToFile(Context& ctx, std::size_t records) {
    LoadDeletedList(ctx);
    CloseFile(ctx, kDeletedList);
    if (ctx.st.recordCount[kContactFile] == static_cast<double>(records)) return;
    ctx.st.recordCount[kContactFile] = static_cast<double>(records);
    ResetDeletedList(ctx);
}

std::string DoesNotFit(std::size_t held, std::size_t room, std::size_t wanted) {
    return "kwadif: the import does not fit: the logbook holds " +
           CountOf(held, "contact", "contacts") + " and has room for " + std::to_string(room) +
           " more (its index links records up to " + std::to_string(MostIndexedRecords()) +
           ", record 1 being the default record), but the files hold " +
           CountOf(wanted, "new QSO", "new QSOs") + "; nothing was imported.";
}

std::string AlsoConfirmed(std::size_t confirmed) {
    return confirmed == 0 ? std::string()
                          : ", and " + CountOf(confirmed, "contact", "contacts") + " confirmed";
}

// An import whose files hold no new QSOs but confirmations of contacts the logbook holds.
int ConfirmOnly(Context& ctx, const ConfirmationImport& confirmations, bool dryRun,
                const std::string& folder, ToolReport& report, int status) {
    const std::string contacts = CountOf(confirmations.Pending(), "contact", "contacts");
    if (dryRun) {
        report.Line("kwadif: dry run: no new QSOs; " + contacts +
                    " would be confirmed in the logbook in " + folder + "; nothing was written.");
        return status;
    }
    AllOrNothing operation(ctx);
    confirmations.Hold(ctx);
    operation.Commit();
    report.Line("kwadif: no new QSOs; " + contacts + " confirmed in the logbook in " + folder +
                ".");
    return status;
}

}  // namespace

int ImportFiles(ToolSession& session, const ImportRequest& request, ToolReport& report) {
    std::vector<InputFile> inputs = OpenInputs(request.files);
    std::size_t records = OpenLogbook(session, report, NoLogbook::kAccept);
    const bool newLogbook = records == 0;
    Context& ctx = session.Ctx();
    const StoredContacts stored = ReadStoredContacts(ctx, records);
    std::uint64_t bytes = 0;
    for (const InputFile& input : inputs)
        bytes += input.file->Size();
    ImportRun run(ctx, stored, static_cast<std::size_t>(bytes / kLeastBytesPerQso),
                  ctx.platform.clock.Today(), report);
    bool clean = true;
    for (InputFile& input : inputs)
        clean = run.Read(input) && clean;
    run.ForgetQsosMet();
    report.EndProgress();

    const std::size_t wanted = run.NewCount();
    const std::string folder = session.Folder().string();
    const int status = clean ? kwadif_status::kDone : kwadif_status::kChanged;
    ConfirmationImport& confirmations = run.Confirmations();
    const std::size_t confirmed = confirmations.Pending();
    if (wanted == 0 && confirmed > 0) {
        return ConfirmOnly(ctx, confirmations, request.dryRun, folder, report, status);
    }
    if (wanted == 0) {
        report.Line(newLogbook
                        ? "kwadif: no new QSOs; no logbook was made in " + folder + "."
                        : "kwadif: no new QSOs; the logbook in " + folder + " is as it was.");
        return status;
    }
    if (newLogbook) {
        // Every record number after the default record is free in a new logbook.
        const std::size_t room = static_cast<std::size_t>(MostIndexedRecords() - 1);
        if (wanted > room) {
            report.Line(DoesNotFit(0, room, wanted));
            return kwadif_status::kChanged;
        }
        if (request.dryRun) {
            report.Line("kwadif: dry run: a new logbook would be made in " + folder + " and " +
                        CountOf(wanted, "QSO", "QSOs") + " imported into it; nothing was written.");
            return status;
        }
        records = MakeLogbook(session, report);
        report.Line("kwadif: a new logbook was made in " + folder + ".");
    }
    AllOrNothing operation(ctx);
    MatchListToFile(ctx, records);
    const std::vector<RecordNumber> numbers = TakeRecordNumbers(ctx, wanted, MostIndexedRecords());
    if (numbers.size() < wanted) {
        report.Line(DoesNotFit(CountContacts(stored), numbers.size(), wanted));
        return kwadif_status::kChanged;
    }
    if (request.dryRun) {
        report.Line("kwadif: dry run: " + CountOf(wanted, "QSO", "QSOs") +
                    " would be imported into the logbook in " + folder + AlsoConfirmed(confirmed) +
                    "; nothing was written.");
        return status;
    }
    ContactSpool& contacts = run.Contacts();
    std::string_view contact;
    std::vector<StoredField> fields;
    for (std::size_t i = 0; i < wanted && contacts.Next(contact, fields); ++i) {
        RecordBuffer(ctx, kContactFile).assign(contact);
        WriteRecord(ctx, kContactFile, numbers[i]);
        // A record number used before may still have an entry in the store: it is ended.
        if (!fields.empty() || static_cast<std::size_t>(numbers[i]) <= records) {
            HoldStoreEntry(ctx, numbers[i], contact, fields);
        }
    }
    confirmations.Hold(ctx);
    const bool widened = RebuildIndexInOperation(ctx);
    operation.Commit();
    report.Line("kwadif: " + CountOf(wanted, "QSO", "QSOs") + " imported into the logbook in " +
                folder + AlsoConfirmed(confirmed) + ".");
    if (widened) report.Line("kwadif: " + std::string(kNowWideNotice) + ".");
    return status;
}

}  // namespace kestrel
