#include "adif/contact_export.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "adif/char_set.hpp"
#include "adif/dates_times.hpp"
#include "adif/decimal.hpp"
#include "adif/field_names.hpp"
#include "adif/modes.hpp"
#include "adif/plain_text.hpp"
#include "platform/cp437.hpp"
#include "shared/amateur_bands.hpp"
#include "shared/record_layout.hpp"
#include "shared/state_table.hpp"

namespace kestrel {

namespace {

namespace cr = contact_record;

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// What a field holds, for a message: "blank", or its text with its PC characters as UTF-8.
std::string Shown(std::string_view what, std::string_view text) {
    text = RightTrimmed(text);
    return std::string(what) + (text.empty() ? " blank" : " \"" + Cp437ToUtf8(text) + "\"");
}

// Whether every character is printable ASCII (blank to tilde): eight at a time, since every
// value of every contact is checked.
bool IsPrintableAscii(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::size_t at = 0;
    for (; at + sizeof kOnes <= text.size(); at += sizeof kOnes) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, text.data() + at, sizeof eight);
        // A byte below a blank borrows into its high bit; one of 127 or more has its high bit
        // set or gets it by adding one (a carry out of a byte only follows a high bit set).
        const std::uint64_t below = (eight - kOnes * ' ') & ~eight;
        const std::uint64_t above = eight | (eight + kOnes);
        if (((below | above) & kHighBits) != 0) return false;
    }
    for (; at < text.size(); ++at)
        if (text[at] < ' ' || text[at] >= 127) return false;
    return true;
}

bool IsStateCode(std::string_view code) {
    return code != "  " && !IsEndRow(FindStateRow(code));
}

class Exporter {
public:
    Exporter(std::string_view contact, const ExportSettings& settings, AdifFieldSink& sink)
        : contact_(contact), settings_(settings), sink_(sink) {
        // A record cut short reads as blanks beyond its end.
        if (contact_.size() < cr::kLength) {
            padded_ = FieldText(contact, 1, static_cast<int>(cr::kLength));
            contact_ = padded_;
        }
    }

    RecordNotes Run() {
        Emit(AdifName::kCall, Trimmed(Text(cr::kStation)));
        const bool dated = ExportDate();
        const bool timed = ExportTime(cr::kTimeOn, AdifName::kTimeOn, AdifName::kAppTimeOn);
        if (!dated || !timed) {
            notes_.undated = (dated ? std::string() : Shown("date", Text(cr::kDate))) +
                             (dated || timed ? "" : ", ") +
                             (timed ? std::string() : Shown("time on", Text(cr::kTimeOn)));
        }
        ExportTime(cr::kTimeOff, AdifName::kTimeOff, AdifName::kAppTimeOff);
        ExportFrequency();
        ExportMode();
        ExportPower();
        Emit(AdifName::kRstSent, Trimmed(Text(cr::kReportSent)));
        Emit(AdifName::kRstReceived, Trimmed(Text(cr::kReportReceived)));
        Emit(AdifName::kName, RightTrimmed(Text(cr::kName)));
        Emit(AdifName::kAddress, RightTrimmed(Text(cr::kAddress)));
        Emit(AdifName::kQth, RightTrimmed(Text(cr::kCityLine)));
        ExportStateAndCounty();
        Emit(AdifName::kCountry, RightTrimmed(Text(cr::kCountry)));
        ExportQslMark(cr::kQslSent, AdifName::kQslSent, AdifName::kAppQslSent);
        ExportQslMark(cr::kQslReceived, AdifName::kQslReceived, AdifName::kAppQslReceived);
        std::string_view tenTen = Text(cr::kTenTen);
        std::string_view digits = RightTrimmed(tenTen);
        if (std::all_of(digits.begin(), digits.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            Emit(AdifName::kTenTen, digits);
        } else {
            Own(AdifName::kAppTenTen, tenTen);
        }
        Emit(AdifName::kComment, RightTrimmed(Text(cr::kNote)));
        Own(AdifName::kAppAward, Text(cr::kAwardNumber));
        for (std::size_t i = 0; i < owned_; ++i)
            Emit(own_[i].name, contact_.substr(own_[i].at, own_[i].length));
        return std::move(notes_);
    }

private:
    std::string_view Text(FieldSpan span) const {
        return std::string_view(contact_).substr(span.Offset(),
                                                 static_cast<std::size_t>(span.length));
    }

    // A field with a value, in ASCII.
    void Emit(AdifName name, std::string_view text) {
        if (text.empty()) return;
        if (IsPrintableAscii(text)) {
            sink_.Field(NameOf(name), text);
        } else {
            EmitAsAscii(name, text);
        }
    }

    // A value with other characters than printable ASCII, which few contacts have: kept apart
    // so that the common way stays short.
    [[gnu::noinline, gnu::cold]] void EmitAsAscii(AdifName name, std::string_view text) {
        CharacterCounts counts;
        std::string ascii = AsciiText(text, counts);
        if (counts.replaced > 0) {
            notes_.Change(NameOf(name), "characters outside ASCII written as \"" + ascii + "\"");
        }
        notes_.characters += counts;
        sink_.Field(NameOf(name), ascii);
    }

    // The logbook's own text of a field, written after the standard fields.
    void Own(AdifName name, std::string_view text) {
        text = RightTrimmed(text);
        if (!text.empty()) {
            own_.at(owned_++) = {name, static_cast<std::uint8_t>(text.data() - contact_.data()),
                                 static_cast<std::uint8_t>(text.size())};
        }
    }

    // Whether the date is one ADIF takes.
    bool ExportDate() {
        std::string_view date = Text(cr::kDate);
        if (const std::optional<AdifDateText> adif = AdifDateOf(date, settings_.today)) {
            Emit(AdifName::kQsoDate, adif->View());
            return true;
        }
        Own(AdifName::kAppDate, date);
        return false;
    }

    // Whether the time is one ADIF takes.
    bool ExportTime(FieldSpan span, AdifName name, AdifName own) {
        std::string_view time = Text(span);
        if (IsAdifTime(time)) {
            Emit(name, time);
            return true;
        }
        Own(own, time);
        return false;
    }

    void ExportFrequency() {
        std::string_view text = Text(cr::kFrequency);
        const std::optional<DecimalPieces> mhz = ReadDecimalPieces(text);
        std::string_view digits = mhz ? DecimalText(*mhz, room_) : std::string_view();
        double value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (value <= 0) {
            Own(AdifName::kAppFrequency, text);
            return;
        }
        Emit(AdifName::kFreq, digits);
        if (const Band* band = BandOf(value)) Emit(AdifName::kBand, band->name);
    }

    void ExportMode() {
        std::string_view code = Text(cr::kMode);
        if (const ModeRow* row = FindModeCode(code)) {
            Emit(AdifName::kMode, row->mode);
            Emit(AdifName::kSubmode, row->submode);
        } else {
            Own(AdifName::kAppMode, code);
        }
    }

    void ExportPower() {
        std::string_view power = Text(cr::kPower);
        if (ReadDecimalPieces(power) && power.find(',') == std::string::npos) {
            Emit(AdifName::kTxPower, Trimmed(power));
        } else {
            Own(AdifName::kAppPower, power);
        }
    }

    void ExportStateAndCounty() {
        std::string_view state = Text(cr::kState);
        bool inTable = IsStateCode(state);
        if (inTable) {
            Emit(AdifName::kState, state);
        } else {
            Own(AdifName::kAppState, state);
        }
        std::string_view county = Text(cr::kFurtherText);
        std::string_view text = RightTrimmed(county);
        bool namesState =
            text.size() > 2 && IsLetter(text[0]) && IsLetter(text[1]) && text[2] == ',';
        if (inTable && !text.empty() && text[0] != ' ' && !namesState) {
            std::array<char, cr::kState.length + 1 + cr::kFurtherText.length> named;
            char* at = std::copy(state.begin(), state.end(), named.data());
            *at++ = ',';
            at = std::copy(text.begin(), text.end(), at);
            Emit(AdifName::kCounty,
                 std::string_view(named.data(), static_cast<std::size_t>(at - named.data())));
        } else {
            Own(AdifName::kAppCounty, county);
        }
    }

    void ExportQslMark(FieldSpan span, AdifName name, AdifName own) {
        std::string_view mark = Text(span);
        if (mark.size() == 1 && (mark[0] == 'Y' || mark[0] == 'N')) {
            Emit(name, mark);
        } else {
            Own(own, mark);
        }
    }

    std::string_view contact_;
    std::string padded_;
    const ExportSettings& settings_;
    AdifFieldSink& sink_;
    RecordNotes notes_;
    // The logbook's own fields as places in the contact, at most one of each kind; only the
    // first owned_ are set (nothing is zeroed for each contact).
    struct OwnField {
        AdifName name;
        std::uint8_t at;
        std::uint8_t length;
    };
    std::array<OwnField, 12> own_;
    std::size_t owned_ = 0;
    std::string room_;  // a frequency's text when it is not a piece of the field
};

}  // namespace

RecordNotes ExportContact(std::string_view contact, const ExportSettings& settings,
                          AdifFieldSink& sink) {
    return Exporter(contact, settings, sink).Run();
}

}  // namespace kestrel
