/*
 * Applies the confirmations among imported records to contacts the logbook already holds. Take
 * matches a record, works out what its contact would become and gathers the changed contacts in
 * updates_; Hold writes them later, in one go. BeginFile and EndFile enclose the Take calls of one
 * file and its counts, while updates_ and the loaded field store last across files.
 */
#include "adif/confirmation_import.hpp"

#include "adif/plain_text.hpp"
#include "adif/tool_report.hpp"
#include "shared/data_files.hpp"
#include "shared/field_store_notes.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

namespace {

namespace cr = contact_record;

// A file can hold thousands of received marks for QSOs the logbook lacks (a whole log merged in):
// the first of each file are listed, the count tells the rest.
constexpr int kListedUnmatched = 10;

}  // namespace

ConfirmationImport::ConfirmationImport(Context& ctx, const StoredContacts& stored,
                                       const CivilDate& today, LineSink lines)
    : ctx_(ctx), stored_(stored), matcher_(stored, today), lines_(std::move(lines)) {}

// The notes on the store are told once, at the load. Later calls read that same load, so changes
// gathered in updates_ do not show here.
std::vector<StoredField> ConfirmationImport::FieldsOf(std::uint64_t record) {
    if (!store_) {
        store_ = LoadFieldStore(ctx_);
        for (const std::string& note : FieldStoreNotes(*store_))
            lines_("kwadif: " + note);
    }
    return store_->entries.Fields(record);
}

ConfirmationImport::Outcome ConfirmationImport::Take(const AdifRecord& record,
                                                     std::string& contact) {
    // A logbook without contacts holds nothing to confirm: a log taken into it comes in as it is.
    if (stored_.Size() == 0 || !CarriesConfirmation(record)) return Outcome::kNone;
    const std::optional<std::uint64_t> match = matcher_.Match(contact);
    if (!match) {
        PutField(contact, cr::kQslReceived, "Y");
        // The eleventh and later ones are still marked and counted; only their line is left out.
        if (++unmatched_ > kListedUnmatched) return Outcome::kUnmatched;
        lines_("kwadif: " + prefix_ + std::to_string(record.line) + ": the confirmation of " +
               std::string(RightTrimmed(FieldText(contact, cr::kStation))) +
               " matches no contact of the logbook (the same "
               "call, band and mode group within " +
               std::to_string(kConfirmationWindowMinutes) + " minutes)");
        return Outcome::kUnmatched;
    }
    // A contact already changed in this import goes on from its pending state, so a second
    // service's confirmation adds to the first instead of undoing it. Otherwise the stored record
    // is the start: record numbers begin at 2 and stored_ counts from 0, so match 7 is Record(5).
    auto pending = updates_.find(*match);
    Update now = pending != updates_.end()
                     ? pending->second
                     : Update{std::string(stored_.Record(*match - 2).substr(0, cr::kLength)),
                              FieldsOf(*match)};
    Update next = now;
    PutField(next.contact, cr::kQslReceived, "Y");
    next.fields = WithConfirmationFields(std::move(next.fields), ConfirmationFields(record));
    // A confirmation that comes twice in one import is known the second time, as the pending
    // update already holds it.
    if (next.contact == now.contact && next.fields == now.fields) {
        ++known_;
        return Outcome::kKnown;
    }
    ++applied_;
    // Two confirmations that each change the same contact count twice in applied_ but leave one
    // entry here, so Pending can be the smaller number.
    updates_[*match] = std::move(next);
    return Outcome::kApplied;
}

void ConfirmationImport::BeginFile(std::string prefix) {
    prefix_ = std::move(prefix);
    applied_ = known_ = unmatched_ = 0;
}

std::optional<std::string> ConfirmationImport::EndFile() {
    const int all = applied_ + known_ + unmatched_;
    if (all == 0) return std::nullopt;
    return CountOf(static_cast<std::uint64_t>(all), "confirmation", "confirmations") + ": " +
           std::to_string(applied_) + " applied, " + std::to_string(known_) + " already known, " +
           std::to_string(unmatched_) + " matching no contact" +
           (unmatched_ > kListedUnmatched
                ? " (the first " + std::to_string(kListedUnmatched) + " listed)"
                : "");
}

// Writes in rising record number, the order of the map. The record buffer must be filled before
// WriteRecord, which is given only the file and the number.
void ConfirmationImport::Hold(Context& ctx) const {
    for (const auto& [record, update] : updates_) {
        RecordBuffer(ctx, kContactFile) = update.contact;
        WriteRecord(ctx, kContactFile, static_cast<RecordNumber>(record));
        HoldStoreEntry(ctx, record, update.contact, update.fields);
    }
}

}  // namespace kestrel
