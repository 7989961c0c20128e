/*
 * Builds the text by which two contacts can be compared as the same QSO: station in upper case,
 * date, time and band.
 */
#include "adif/qso_identity.hpp"

#include "adif/contact_frequency.hpp"
#include "adif/dates_times.hpp"
#include "adif/plain_text.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

namespace {

namespace cr = contact_record;

std::string_view Text(std::string_view contact, FieldSpan span) {
    return contact.substr(span.Offset(), static_cast<std::size_t>(span.length));
}

std::string_view BandName(std::string_view frequencyField) {
    const Band* band = FieldBand(frequencyField);
    return band ? band->name : std::string_view();
}

}  // namespace

void QsoIdentity(std::string_view contact, const CivilDate& today, std::string& identity) {
    const std::string_view date = Text(contact, cr::kDate);
    const std::string_view time = Text(contact, cr::kTimeOn);
    // Without a usable date and time the whole contact stands in, less its QSL marks, so that a
    // change of marks alone leaves the identity the same.
    if (!AdifDateOf(date, today) || !IsAdifTime(time)) {
        identity.assign(contact.substr(0, cr::kQslMarks.Offset()));
        identity.append(contact.substr(cr::kQslMarks.Offset() +
                                       static_cast<std::size_t>(cr::kQslMarks.length)));
        return;
    }
    identity.assign(Trimmed(Text(contact, cr::kStation)));
    for (char& c : identity)
        c = UpperLetter(c);
    identity += '|';
    identity += date;
    identity += time;
    // The band stands in for the frequency, so two frequencies in one band agree; one outside the
    // bands adds nothing.
    identity += BandName(Text(contact, cr::kFrequency));
}

}  // namespace kestrel
