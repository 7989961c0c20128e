/*
 * Answers whether the value an export would write for a field means the same as the value read
 * from a file. GivesBack compares two texts by the rules of their field; ContactGivesBack first
 * works out the exported text from the contact's bytes and then asks GivesBack. Most standard
 * fields that can fail to show what the record holds are paired with an own field through one
 * shared test, so that a value counts as written in one of the two and not in both. No answer
 * (nullopt) is not a no: it sends the caller to the whole export.
 */
#include "adif/given_back.hpp"

#include <algorithm>
#include <string>

#include "adif/contact_frequency.hpp"
#include "adif/dates_times.hpp"
#include "adif/decimal.hpp"
#include "adif/modes.hpp"
#include "adif/plain_text.hpp"
#include "shared/amateur_bands.hpp"
#include "shared/record_layout.hpp"
#include "shared/state_table.hpp"

namespace kestrel {

namespace {

namespace cr = contact_record;

// A number without the zeros that say nothing ("14.0740" and "014.074" are 14.074).
std::optional<std::string> NumberText(std::string_view text) {
    std::optional<Decimal> number = ReadDecimal(text);
    if (!number) return std::nullopt;
    // With a fraction of zeros only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole fraction goes: 14.000 becomes the same text as 14.
    number->fraction.erase(number->fraction.find_last_not_of('0') + 1);
    return number->Text();
}

bool IsQslMark(std::string_view mark) {
    return mark == "Y" || mark == "N";
}

bool IsPrintable(std::string_view text) {
    // Bytes above 127 fail whether char is signed or not: as negative values they are below the
    // blank, as positive ones they are not below 127.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c < 127; });
}

// What the export writes of a text field: nothing when it is empty.
std::optional<bool> TextGivenBack(AdifName name, std::string_view read, std::string_view written) {
    // Text outside printable ASCII is left undecided, since the export may change its letters; an
    // empty text passes this test and is then a plain no.
    if (!IsPrintable(written)) return std::nullopt;
    return !written.empty() && GivesBack(name, read, written);
}

// The same number as the frequency field holds: most often the same text, or the text with
// zeros after its decimals.
bool SameFrequency(std::string_view read, std::string_view field) {
    read = Trimmed(read);
    field = Trimmed(field);
    // The point is required because zeros after it change nothing, while zeros after a whole
    // number do: 14.0740 begins with 14.074 and is the same, but 140 begins with 14 and is not.
    if (read.starts_with(field) && field.find('.') != std::string_view::npos &&
        read.find_first_not_of('0', field.size()) == std::string_view::npos) {
        return true;
    }
    std::optional<std::string> a = NumberText(read);
    // The test of a comes first because two texts that are both no numbers give two empty
    // optionals, which would compare equal.
    return a && a == NumberText(field);
}

}  // namespace

bool GivesBack(AdifName name, std::string_view read, std::string_view written) {
    // Only the value read is trimmed here; callers trim what is written as the export would.
    read = Trimmed(read);
    if (read == written) return true;
    switch (name) {
        case AdifName::kFreq:
        case AdifName::kTxPower: {
            std::optional<std::string> a = NumberText(read);
            return a && a == NumberText(written);
        }
        case AdifName::kQsoDate: {
            std::optional<CivilDate> a = ReadAdifDate(read);
            std::optional<CivilDate> b = ReadAdifDate(written);
            // Compared by parts, so the two may be in different forms; a text that cannot be read
            // as a date matches only its exact copy, by the test at the top.
            return a && b && a->year == b->year && a->month == b->month && a->day == b->day;
        }
        case AdifName::kCall:
        case AdifName::kBand:
        case AdifName::kMode:
        case AdifName::kSubmode:
        case AdifName::kState:
        case AdifName::kQslSent:
        case AdifName::kQslReceived:
            return SameName(read, written);
        default:
            // The remaining fields, such as NAME, COMMENT and CNTY, must match letter for letter,
            // so a difference in case counts as a change.
            return false;
    }
}

std::string_view ContactGivesBack::Text(FieldSpan span) const {
    // substr throws when the offset lies past the end, so Decides checks the contact's length
    // before anything reaches this.
    return contact_.substr(span.Offset(), static_cast<std::size_t>(span.length));
}

// The logbook's own form of a field, which the export writes where the standard field cannot
// show what the record holds.
std::optional<bool> ContactGivesBack::Own(AdifName name, std::string_view read, bool standard,
                                          FieldSpan span) const {
    // The export uses the own field only when the standard one cannot be written, so a value read
    // from it is not given back while the standard field stands.
    if (standard) return false;
    return TextGivenBack(name, read, RightTrimmed(Text(span)));
}

bool ContactGivesBack::PowerWritten() const {
    const std::string_view power = Text(cr::kPower);
    // A comma rules the standard field out even if the digits can be read; such a power goes to
    // APP_KESTREL_POWER as it stands.
    return ReadDecimalPieces(power) && power.find(',') == std::string_view::npos;
}

bool ContactGivesBack::StateWritten() const {
    const std::string_view state = Text(cr::kState);
    return state != "  " && !IsEndRow(FindStateRow(state));
}

// A county without a state of its own ("MA,Middlesex" is not one), beside a state of the table.
bool ContactGivesBack::CountyWritten() const {
    const std::string_view county = RightTrimmed(Text(cr::kFurtherText));
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // The size is tested first so that the third character exists. A name such as St. Clair has a
    // point there, not a comma, and stays a plain county.
    const bool namesState =
        county.size() > 2 && letter(county[0]) && letter(county[1]) && county[2] == ',';
    return StateWritten() && !county.empty() && county[0] != ' ' && !namesState;
}

bool ContactGivesBack::TenTenWritten() const {
    const std::string_view digits = RightTrimmed(Text(cr::kTenTen));
    // A blank field passes, as all_of is true of no characters. Neither field is then given back:
    // TEN_TEN fails on its empty text, and APP_KESTREL_TEN_TEN because the standard field counts
    // as written.
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

double ContactGivesBack::Frequency() {
    // Kept after the first call, a 0 for no frequency included, because FREQ, BAND and
    // APP_KESTREL_FREQ all ask for it. This ties the object to one contact.
    if (!frequency_) {
        frequency_ = FieldMegahertz(Text(cr::kFrequency));
    }
    return *frequency_;
}

// Each case writes what the export writes of that field, from the same bytes.
std::optional<bool> ContactGivesBack::Decides(AdifName name, std::string_view read) {
    if (contact_.size() < cr::kLength) return std::nullopt;
    switch (name) {
        case AdifName::kCall:
            return TextGivenBack(name, read, Trimmed(Text(cr::kStation)));
        case AdifName::kRstSent:
            return TextGivenBack(name, read, Trimmed(Text(cr::kReportSent)));
        case AdifName::kRstReceived:
            return TextGivenBack(name, read, Trimmed(Text(cr::kReportReceived)));
        case AdifName::kName:
            return TextGivenBack(name, read, RightTrimmed(Text(cr::kName)));
        case AdifName::kAddress:
            return TextGivenBack(name, read, RightTrimmed(Text(cr::kAddress)));
        case AdifName::kQth:
            return TextGivenBack(name, read, RightTrimmed(Text(cr::kCityLine)));
        case AdifName::kCountry:
            return TextGivenBack(name, read, RightTrimmed(Text(cr::kCountry)));
        case AdifName::kComment:
            return TextGivenBack(name, read, RightTrimmed(Text(cr::kNote)));
        case AdifName::kNotes:
            return false;  // the note goes out as COMMENT
        case AdifName::kQsoDate: {
            const std::optional<AdifDateText> date = AdifDateOf(Text(cr::kDate), today_);
            // The view points into date, which therefore has to outlive the comparison.
            return date && GivesBack(name, read, date->View());
        }
        case AdifName::kAppDate:
            return Own(name, read, AdifDateOf(Text(cr::kDate), today_).has_value(), cr::kDate);
        case AdifName::kTimeOn:
        case AdifName::kTimeOff: {
            const std::string_view time =
                Text(name == AdifName::kTimeOn ? cr::kTimeOn : cr::kTimeOff);
            return IsAdifTime(time) && GivesBack(name, read, time);
        }
        case AdifName::kAppTimeOn:
            return Own(name, read, IsAdifTime(Text(cr::kTimeOn)), cr::kTimeOn);
        case AdifName::kAppTimeOff:
            return Own(name, read, IsAdifTime(Text(cr::kTimeOff)), cr::kTimeOff);
        case AdifName::kFreq:
            return Frequency() > 0 && SameFrequency(read, Text(cr::kFrequency));
        case AdifName::kBand: {
            // The band is worked out from the frequency, so a BAND read beside a contact without a
            // frequency is not given back.
            const Band* band = Frequency() > 0 ? BandOf(Frequency()) : nullptr;
            return band != nullptr && GivesBack(name, read, band->name);
        }
        case AdifName::kAppFrequency:
            return Own(name, read, Frequency() > 0, cr::kFrequency);
        case AdifName::kMode:
        case AdifName::kSubmode: {
            const ModeRow* row = FindModeCode(Text(cr::kMode));
            if (row == nullptr) return false;
            const std::string_view written = name == AdifName::kMode ? row->mode : row->submode;
            // A mode row without a submode gives an empty text, which means that no SUBMODE is
            // written.
            return !written.empty() && GivesBack(name, read, written);
        }
        case AdifName::kAppMode:
            return Own(name, read, FindModeCode(Text(cr::kMode)) != nullptr, cr::kMode);
        case AdifName::kTxPower:
            return PowerWritten() && TextGivenBack(name, read, Trimmed(Text(cr::kPower)));
        case AdifName::kAppPower:
            return Own(name, read, PowerWritten(), cr::kPower);
        case AdifName::kState:
            return StateWritten() && GivesBack(name, read, Text(cr::kState));
        case AdifName::kAppState:
            return Own(name, read, StateWritten(), cr::kState);
        case AdifName::kCounty: {
            // CNTY joins two fields: state MA and county Middlesex are compared as MA,Middlesex.
            // CountyWritten has already made sure that the state is one of the table.
            if (!CountyWritten()) return false;
            std::string written(Text(cr::kState));
            written += ',';
            written += RightTrimmed(Text(cr::kFurtherText));
            return TextGivenBack(name, read, written);
        }
        case AdifName::kAppCounty:
            return Own(name, read, CountyWritten(), cr::kFurtherText);
        case AdifName::kQslSent:
        case AdifName::kQslReceived: {
            const std::string_view mark =
                Text(name == AdifName::kQslSent ? cr::kQslSent : cr::kQslReceived);
            // Marks other than Y and N, such as D, go out in the own field, by the same IsQslMark
            // test.
            return IsQslMark(mark) && GivesBack(name, read, mark);
        }
        case AdifName::kAppQslSent:
            return Own(name, read, IsQslMark(Text(cr::kQslSent)), cr::kQslSent);
        case AdifName::kAppQslReceived:
            return Own(name, read, IsQslMark(Text(cr::kQslReceived)), cr::kQslReceived);
        case AdifName::kTenTen:
            return TenTenWritten() && TextGivenBack(name, read, RightTrimmed(Text(cr::kTenTen)));
        case AdifName::kAppTenTen:
            return Own(name, read, TenTenWritten(), cr::kTenTen);
        case AdifName::kAppAward:
            // The award number has no standard field, so false is passed and its own field is the
            // one compared.
            return Own(name, read, false, cr::kAwardNumber);
        default:
            return std::nullopt;
    }
}

}  // namespace kestrel
