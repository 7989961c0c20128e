/*
 * Finds the contact a confirmation belongs to, and selects and merges the fields that carry it.
 * The matcher's constructor reduces the stored contacts to marks (call, minute, band and mode
 * group) and files them by call. Match reduces the confirmation in the same way and takes the
 * nearest in time among those with equal call, band and group. The marks are made once, so
 * contacts stored after construction are not found.
 */
#include "adif/confirmation_match.hpp"

#include <chrono>
#include <cstdlib>

#include "adif/contact_frequency.hpp"
#include "adif/dates_times.hpp"
#include "adif/modes.hpp"
#include "adif/plain_text.hpp"
#include "shared/amateur_bands.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

namespace {

namespace cr = contact_record;

// The fields a confirmation's state and date come in, in the order they are kept.
constexpr std::string_view kServiceFields[] = {
    "QSLRDATE", "QSL_RCVD_VIA", "LOTW_QSL_RCVD", "LOTW_QSLRDATE", "EQSL_QSL_RCVD", "EQSL_QSLRDATE",
};
constexpr std::string_view kConfirmingFields[] = {"QSL_RCVD", "LOTW_QSL_RCVD", "EQSL_QSL_RCVD"};

// Modes are compared by group, so a contact logged as SSB and confirmed as FM can match. kNoGroup
// takes no part, as MarksOf refuses it.
enum ModeGroup { kNoGroup, kCw, kPhone, kImage, kData };

// The mode group of an ADIF mode name.
int GroupOfMode(std::string_view mode) {
    if (mode.empty()) return kNoGroup;
    if (mode == "CW") return kCw;
    if (mode == "SSB" || mode == "AM" || mode == "FM" || mode == "DIGITALVOICE") return kPhone;
    if (mode == "SSTV" || mode == "ATV" || mode == "FAX") return kImage;
    // Any other name, an unknown one included, counts as data; the names above are compared in
    // upper case only.
    return kData;
}

// The mode group of a contact's mode code; a code outside the table stands for itself.
int GroupOfCode(std::string_view code) {
    const std::string_view trimmed = Trimmed(code);
    const ModeRow* row = FindModeCode(trimmed);
    return GroupOfMode(row ? row->mode : trimmed);
}

// The view points into contact and lasts no longer than its text. A contact shorter than the
// span's offset makes substr throw.
std::string_view Text(std::string_view contact, FieldSpan span) {
    return contact.substr(span.Offset(), static_cast<std::size_t>(span.length));
}

}  // namespace

// One of the three fields with "Y" is enough, in either case; a date such as QSLRDATE alone does
// not make a record a confirmation.
bool CarriesConfirmation(const AdifRecord& record) {
    for (std::string_view name : kConfirmingFields) {
        const AdifField* field = record.Find(name);
        if (field && UpperCase(Trimmed(field->value)) == "Y") return true;
    }
    return false;
}

// The result follows the order of kServiceFields, whatever the order in the file. QSL_RCVD is not
// among them: ConfirmationImport sets it in the contact itself.
std::vector<StoredField> ConfirmationFields(const AdifRecord& record) {
    std::vector<StoredField> fields;
    for (std::string_view name : kServiceFields) {
        const AdifField* field = record.Find(name);
        if (field && !IsBlankText(field->value))
            fields.push_back({field->name, "", std::string(Trimmed(field->value))});
    }
    return fields;
}

// Gives nothing unless all the marks can be made, so a contact with an unreadable date or time, no
// band, no mode or no call is never matched.
std::optional<ConfirmationMatcher::Marks> ConfirmationMatcher::MarksOf(std::string_view contact,
                                                                       const CivilDate& today) {
    const std::optional<std::string> date = AdifDate(Text(contact, cr::kDate), today);
    const std::string_view time = Text(contact, cr::kTimeOn);
    if (!date || !IsAdifTime(time)) return std::nullopt;
    const std::optional<CivilDate> day = ReadAdifDate(*date);
    if (!day) return std::nullopt;
    const Band* band = FieldBand(Text(contact, cr::kFrequency));
    const int group = GroupOfCode(Text(contact, cr::kMode));
    std::string call = UpperCase(Trimmed(Text(contact, cr::kStation)));
    if (!band || group == kNoGroup || call.empty()) return std::nullopt;
    namespace ch = std::chrono;
    // Minutes since the start of 1970, so that contacts on either side of midnight lie close:
    // 23:50 and 00:10 of the next day are 20 apart, where the times of day alone would be 1420
    // apart.
    const ch::sys_days days{ch::year{day->year} / day->month / day->day};
    const std::int64_t minute = days.time_since_epoch().count() * 24 * 60 +
                                std::atoi(std::string(time.substr(0, 2)).c_str()) * 60 +
                                std::atoi(std::string(time.substr(2, 2)).c_str());
    return Marks{std::move(call), minute, std::string(band->name), group};
}

ConfirmationMatcher::ConfirmationMatcher(const StoredContacts& stored, const CivilDate& today)
    : today_(today) {
    for (std::size_t i = 0; i < stored.Size(); ++i) {
        const std::string_view contact = stored.Record(i);
        // A skipped record still counts in i, which keeps i + 2 the right record number for those
        // behind it.
        if (IsEmptyRecord(kContactFile, contact)) continue;
        std::optional<Marks> marks = MarksOf(contact, today_);
        if (!marks) continue;
        byCall_[marks->call].push_back(
            {i + 2, marks->minute, std::move(marks->band), marks->group});
    }
}

std::optional<std::uint64_t> ConfirmationMatcher::Match(std::string_view confirmation) const {
    const std::optional<Marks> marks = MarksOf(confirmation, today_);
    if (!marks) return std::nullopt;
    const auto found = byCall_.find(marks->call);
    if (found == byCall_.end()) return std::nullopt;
    std::optional<std::uint64_t> nearest;
    // One more than the window, so that the strict comparison below lets in a contact exactly
    // kConfirmationWindowMinutes away and none further.
    std::int64_t nearestApart = kConfirmationWindowMinutes + 1;
    // The candidates are in record order, so of two as near the first written stays.
    for (const Candidate& candidate : found->second) {
        if (candidate.band != marks->band || candidate.group != marks->group) continue;
        // Earlier and later count alike: with contacts 12 minutes before and 5 minutes after, the
        // later one is taken if the window allows it.
        const std::int64_t apart = std::abs(candidate.minute - marks->minute);
        if (apart < nearestApart) {
            nearestApart = apart;
            nearest = candidate.record;
        }
    }
    return nearest;
}

// Fields the confirmation does not name keep their value and place; names not yet there go to the
// end, in the order of the confirmation.
std::vector<StoredField> WithConfirmationFields(std::vector<StoredField> fields,
                                                const std::vector<StoredField>& confirmation) {
    for (const StoredField& update : confirmation) {
        bool found = false;
        // The loop does not stop at the first hit, so if a name occurs twice, both fields get the
        // new value.
        for (StoredField& field : fields) {
            if (!SameName(field.name, update.name)) continue;
            found = true;
            // An equal value leaves the type alone too, so a repeated confirmation gives back
            // equal fields and Take can tell that nothing changed.
            if (field.value != update.value) {
                field.value = update.value;
                field.type = update.type;
            }
        }
        if (!found) fields.push_back(update);
    }
    return fields;
}

}  // namespace kestrel
