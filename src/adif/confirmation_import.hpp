#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "adif/adif_record.hpp"
#include "adif/confirmation_match.hpp"
#include "adif/tool_logbook.hpp"
#include "shared/context.hpp"
#include "shared/field_store.hpp"

// The confirmations an import meets, applied to the contacts they confirm in the import's own
// operation instead of being skipped as duplicates. A confirmed contact gets QSL received "Y"
// (a "D", the mark of a station worked before, too: it is what the logbook's own "received"
// command makes of it) and the service's state and date in its extension fields; nothing else of
// it changes, its key neither, so the index stays as it is.
namespace kestrel {

class ConfirmationImport {
public:
    using LineSink = std::function<void(const std::string& line)>;
    // stored: the contacts of the open logbook, which must outlive this.
    ConfirmationImport(Context& ctx, const StoredContacts& stored, const CivilDate& today,
                       LineSink lines);

    enum class Outcome {
        kNone,       // the record confirms nothing
        kApplied,    // it confirms a contact, which it changes
        kKnown,      // it confirms a contact that holds it already
        kUnmatched,  // it confirms no contact of the logbook: told, and taken as a QSO
    };
    // A record the import takes, with the contact made of it. An unmatched confirmation's
    // contact gets QSL received "Y", so that it comes in as the confirmed QSO it is.
    Outcome Take(const AdifRecord& record, std::string& contact);

    // The lines of each file start with prefix ("FILE:"); EndFile gives the count of the file's
    // confirmations, nothing when it had none.
    void BeginFile(std::string prefix);
    std::optional<std::string> EndFile();

    // The contacts that change.
    std::size_t Pending() const { return updates_.size(); }
    // Inside the import's operation: writes the changed contacts and their store entries.
    void Hold(Context& ctx) const;

private:
    struct Update {
        std::string contact;
        std::vector<StoredField> fields;
    };
    std::vector<StoredField> FieldsOf(std::uint64_t record);

    Context& ctx_;
    const StoredContacts& stored_;
    ConfirmationMatcher matcher_;
    LineSink lines_;
    std::optional<FieldStoreLoad> store_;  // read when the first confirmation matches
    std::map<std::uint64_t, Update> updates_;
    std::string prefix_;
    int applied_ = 0;
    int known_ = 0;
    int unmatched_ = 0;
};

}  // namespace kestrel
