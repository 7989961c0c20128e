#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "adif/adif_record.hpp"
#include "adif/tool_logbook.hpp"
#include "platform/clock.hpp"
#include "shared/field_store.hpp"

// Confirmations from QSL services, as their downloads carry them, matched to the contacts of
// the logbook the way the services match two stations' records of one QSO: the same call
// (portable marks included), the same band, modes of one mode group (CW, phone, image, data),
// and times on no more than 30 minutes apart, across midnight too.
namespace kestrel {

// The most minutes between a confirmation and the contact it confirms.
inline constexpr int kConfirmationWindowMinutes = 30;

// Whether the record confirms a QSO: QSL_RCVD, LOTW_QSL_RCVD or EQSL_QSL_RCVD is "Y".
bool CarriesConfirmation(const AdifRecord& record);

// The fields of the record that tell a service's state and date of the confirmation
// (LOTW_QSL_RCVD, LOTW_QSLRDATE, EQSL_QSL_RCVD, EQSL_QSLRDATE, QSLRDATE, QSL_RCVD_VIA), as the
// extension store keeps them. QSL_RCVD itself is the contact's own received mark.
std::vector<StoredField> ConfirmationFields(const AdifRecord& record);

// The contacts of the logbook by the marks a service matches them by.
class ConfirmationMatcher {
public:
    ConfirmationMatcher(const StoredContacts& stored, const CivilDate& today);

    // The record number of the contact the QSO of confirmation (a contact record made of the
    // confirming record) is: of those within the window the nearest in time, of two as near the
    // one written first. nullopt when none is, or when the confirmation lacks a call, a date of
    // the calendar, a time, a band or a mode.
    std::optional<std::uint64_t> Match(std::string_view confirmation) const;

private:
    struct Candidate {
        std::uint64_t record;
        std::int64_t minute;  // since 1970-01-01 00:00 UTC
        std::string band;
        int group;
    };
    struct Marks {
        std::string call;
        std::int64_t minute;
        std::string band;
        int group;
    };
    static std::optional<Marks> MarksOf(std::string_view contact, const CivilDate& today);

    CivilDate today_;
    std::unordered_map<std::string, std::vector<Candidate>> byCall_;
};

// The extension fields a contact has once fields of a confirmation are set among them: a field
// of the same name (in any case) takes the new value, the others stay as they were, new names
// come last.
std::vector<StoredField> WithConfirmationFields(std::vector<StoredField> fields,
                                                const std::vector<StoredField>& confirmation);

}  // namespace kestrel
