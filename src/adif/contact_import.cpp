/*
 * Turns one ADIF record into one fixed-length contact record, together with notes on what was
 * changed, left out or refused. A first pass sorts the record's fields into slots by known name;
 * the steps after it read those slots and write their values into a contact that starts out blank.
 * A call, date or time-on that cannot be used ends the import with an empty contact, while trouble
 * in later fields only leaves a note. The order of steps matters: the call key must exist before
 * the QSL marks, and STATE must be settled before the county is read.
 */
#include "adif/contact_import.hpp"

#include <algorithm>
#include <array>

#include "adif/adif_reader.hpp"
#include "adif/char_set.hpp"
#include "adif/dates_times.hpp"
#include "adif/decimal.hpp"
#include "adif/field_names.hpp"
#include "adif/frequency.hpp"
#include "adif/modes.hpp"
#include "adif/plain_text.hpp"
#include "platform/cp437.hpp"
#include "shared/amateur_bands.hpp"
#include "shared/call_key.hpp"
#include "shared/record_layout.hpp"
#include "shared/state_table.hpp"

namespace kestrel {

namespace {

namespace cr = contact_record;

// A value of the file for a message: printable ASCII, at most 40 characters.
std::string Quoted(std::string_view value) {
    // The value comes from the file as it stands, so a byte outside printable ASCII shows as a
    // question mark and cannot upset the message.
    std::string shown = "\"";
    for (char c : value.substr(0, 40))
        shown += c >= ' ' && c < 127 ? c : '?';
    return shown + (value.size() > 40 ? "...\"" : "\"");
}

// Logbook text for a message, its PC characters as UTF-8.
std::string QuotedLogbook(std::string_view text) {
    // Cut before the conversion, so the 40 counts PC characters of one byte each and no UTF-8
    // sequence is split.
    std::string shown = Cp437ToUtf8(text.substr(0, 40));
    return "\"" + shown + (text.size() > 40 ? "...\"" : "\"");
}

// The decimals of the frequency field: a FREQ of no more keeps its value, and so its band.
constexpr std::size_t kKhzDecimals = 3;

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Takes capitals only: the caller must raise the case first, or a call in small letters would be
// refused.
bool IsCallCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-';
}

// One leading sign is allowed, but digits must follow: "59" and "-10" are whole numbers, "-",
// "5NN" and an empty text are not.
bool IsWholeNumber(std::string_view text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The size is checked first because callers pass whatever stood in the file. Two blanks mean no
// state, whatever the table lookup would say of them.
bool IsStateCode(std::string_view code) {
    return code.size() == 2 && code != "  " && !IsEndRow(FindStateRow(code));
}

bool SameText(std::string_view a, std::string_view b) {
    return UpperCase(a) == UpperCase(b);
}

// Good for one record: notes, slots and contact gather as the steps run, and Run moves the contact
// and notes out at its end. The slots point at fields inside the record, so the record must stay
// alive and unchanged while they are in use.
class Importer {
public:
    Importer(const AdifRecord& record, const ImportSettings& settings)
        : record_(record), settings_(settings) {
        notes_.place = record.line;
    }

    ImportedContact Run() {
        // Remarks on length and fit are made before the test for blanks, so they are told even of
        // a field that is then skipped.
        for (const AdifField& field : record_.fields) {
            if (field.fit == AdifField::Fit::kCharacters) ++notes_.characterLengths;
            if (field.fit == AdifField::Fit::kTextAfter) {
                notes_.Change(field.name,
                              "text is left between its value and the next tag (a length that "
                              "counts characters, not bytes?); the value may be cut short");
            }
            if (field.Cut()) {
                notes_.Change(field.name, "longer than " + std::to_string(kMaxKeptBytes) +
                                              " bytes; only its start is kept");
            }
            // No value: as if missing.
            if (std::all_of(field.value.begin(), field.value.end(),
                            [](char c) { return c == ' '; }))
                continue;
            // The first field of a name that has a value wins. A blank one never reaches its slot,
            // so a later field of the same name can still fill it; further repeats are ignored
            // without a note.
            if (auto name = FindAdifName(field.name)) {
                const AdifField*& slot = slots_[static_cast<std::size_t>(*name)];
                if (slot == nullptr) slot = &field;
            } else {
                notes_.leftOut.push_back(UpperCase(field.name));
            }
        }
        // Stops at the first refusal, so the notes carry one reason. The contact goes back empty
        // rather than half filled, but the slots are still handed over.
        if (!TakeCall() || !TakeDate() || !TakeTimes()) return {{}, std::move(notes_), slots_};
        TakeFrequency();
        TakeMode();
        TakePower();
        TakeReport(cr::kReportSent, AdifName::kRstSent);
        TakeReport(cr::kReportReceived, AdifName::kRstReceived);
        TakeText(cr::kName, AdifName::kName);
        TakeAddress();
        TakeText(cr::kCityLine, AdifName::kQth);
        TakeStateAndCounty();
        TakeText(cr::kCountry, AdifName::kCountry);
        // TEN_TEN and its APP_KESTREL_ form share one place in the contact, and the standard field
        // goes first; the second call runs only when the first finds no field.
        if (!TakeText(cr::kTenTen, AdifName::kTenTen)) TakeText(cr::kTenTen, AdifName::kAppTenTen);
        TakeText(cr::kAwardNumber, AdifName::kAppAward);
        TakeNote();
        TakeQslMarks();
        return {std::move(contact_), std::move(notes_), slots_};
    }

private:
    // Null when the record lacks the field or holds it only with blanks, so callers need no test
    // of their own for an empty value.
    const AdifField* Get(AdifName name) const { return slots_[static_cast<std::size_t>(name)]; }

    // Returns false so that a step can record its reason and fail in one statement.
    bool Refuse(std::string why) {
        notes_.refusal = std::move(why);
        return false;
    }

    // The field's value in the logbook's character set, valid until the next call. A value of
    // several lines becomes one: its lines without blanks around them, joined by the separator,
    // a line equal to skipLine left out.
    std::string_view Converted(const AdifField& field, std::string_view separator = "; ",
                               std::string_view skipLine = {}) {
        std::string_view bytes = field.value;
        // Plain text is returned as a view of the field itself, without a copy. A line end is
        // below a blank, so text of several lines does not leave here.
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= ' ' && c < 127; })) {
            return bytes;
        }
        // A value the reader cut may end inside a character.
        for (int i = 0; field.Cut() && i < 3 && !bytes.empty() && bytes.back() & 0x80; ++i)
            bytes.remove_suffix(1);
        CharacterCounts counts;
        std::string& text = converted_;
        text.clear();
        if (std::none_of(bytes.begin(), bytes.end(), IsLineEnd)) {
            text = LogbookText(bytes, counts);
        } else {
            // Each CR or LF ends a line, so CR LF yields an empty line between the two, which is
            // dropped. In "1 Elm St\r\nBoston" the lines start at 0, 9 and 10, and the result is
            // "1 Elm St; Boston" with the default separator. Running while from equals the size
            // lets a value that ends in a line end finish with one last empty line.
            for (std::size_t from = 0; from <= bytes.size();) {
                std::size_t end = static_cast<std::size_t>(
                    std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                                 IsLineEnd) -
                    bytes.begin());
                // Copied into a string because Trimmed gives a view of the converted text, which
                // is gone after this statement.
                std::string line(Trimmed(LogbookText(bytes.substr(from, end - from), counts)));
                if (!line.empty() && !(!skipLine.empty() && SameText(line, skipLine))) {
                    if (!text.empty()) text += separator;
                    text += line;
                }
                from = end + 1;
            }
        }
        // One total for all lines of the value, so a value of several lines adds its counts once
        // and gives at most one note below.
        notes_.characters += counts;
        if (counts.replaced > 0) {
            notes_.Change(field.name, "characters the logbook cannot keep replaced (" +
                                          QuotedLogbook(RightTrimmed(text)) + ")");
        }
        return text;
    }

    // The text without trailing blanks, cut to the room there is; what is cut is reported.
    std::string_view Fitted(std::string_view text, FieldSpan span, std::string_view field) {
        // Blanks at the end are dropped before measuring, so a text that is too long only by its
        // padding is not reported as cut.
        text = RightTrimmed(text);
        auto room = static_cast<std::size_t>(span.length);
        if (text.size() <= room) return text;
        notes_.Change(field, "cut to " + std::to_string(room) +
                                 (room == 1 ? " character; " : " characters; ") +
                                 QuotedLogbook(text.substr(room)) + " left out");
        // Trimmed again, since the cut may fall just behind a blank between two words.
        return RightTrimmed(text.substr(0, room));
    }

    void Put(FieldSpan span, std::string_view text, std::string_view field) {
        PutField(contact_, span, Fitted(text, span, field));
    }

    // The value of a text field at its place; false when the record has none.
    bool TakeText(FieldSpan span, AdifName name) {
        const AdifField* field = Get(name);
        // Tells the caller to try another source for the same place, as with the APP_KESTREL_
        // forms; nothing has been written then.
        if (field == nullptr) return false;
        Put(span, Converted(*field), field->name);
        return true;
    }

    // Upper case comes before the character check, so "w1aw/p" is taken as W1AW/P. A blank inside
    // the call, or any character beyond letters, digits, slash and hyphen, refuses the record.
    bool TakeCall() {
        const AdifField* field = Get(AdifName::kCall);
        std::string call = field ? UpperCase(Trimmed(Converted(*field))) : std::string();
        if (call.empty()) return Refuse("no CALL");
        if (!std::all_of(call.begin(), call.end(), IsCallCharacter)) {
            return Refuse("CALL " + QuotedLogbook(call) + " is not a call sign");
        }
        // A missing field gave an empty call and has already returned, so field is not null here.
        Put(cr::kStation, call, field->name);
        // The key comes from the call, so the station must be in place first. AddMark reads the
        // key later to ask whether the station was worked before.
        BuildCallKey(contact_, "A");
        return true;
    }

    // Only a QSO_DATE that is present but unreadable refuses the record. A missing one falls back
    // to the APP_KESTREL_ text, and without that the date stays blank with a note.
    bool TakeDate() {
        if (const AdifField* field = Get(AdifName::kQsoDate)) {
            std::optional<CivilDate> date = ReadAdifDate(Trimmed(field->value));
            if (!date)
                return Refuse("QSO_DATE " + Quoted(field->value) + " is not a date (YYYYMMDD)");
            PutField(contact_, cr::kDate, ContactDateText(*date));
            // The contact keeps two digits of the year, so the year is read back by the logbook's
            // own rule. For 1925 the digits are 25; should they read as 2025 for today's date, the
            // note names both years.
            int readBack = FullYear(date->year % 100, settings_.today);
            if (readBack != date->year) {
                notes_.Change(field->name, "the year " + std::to_string(date->year) +
                                               " is kept as its last two digits, which read as " +
                                               std::to_string(readBack));
            }
        } else if (!TakeText(cr::kDate, AdifName::kAppDate)) {
            notes_.Change("QSO_DATE", "missing; the date is left blank");
        }
        return true;
    }

    // The two times are treated differently: an unreadable TIME_ON refuses the record, an
    // unreadable TIME_OFF leaves its place blank with a note. The APP_KESTREL_ forms are read only
    // when the standard field is missing.
    bool TakeTimes() {
        if (const AdifField* field = Get(AdifName::kTimeOn)) {
            std::optional<std::string> time = ContactTime(Trimmed(field->value));
            if (!time) {
                return Refuse("TIME_ON " + Quoted(field->value) +
                              " is not a time (HHMM or HHMMSS)");
            }
            PutField(contact_, cr::kTimeOn, *time);
        } else {
            TakeText(cr::kTimeOn, AdifName::kAppTimeOn);
        }
        if (const AdifField* field = Get(AdifName::kTimeOff)) {
            if (std::optional<std::string> time = ContactTime(Trimmed(field->value))) {
                PutField(contact_, cr::kTimeOff, *time);
            } else {
                notes_.Change(field->name,
                              Quoted(field->value) + " is not a time (HHMM or HHMMSS); left blank");
            }
        } else {
            TakeText(cr::kTimeOff, AdifName::kAppTimeOff);
        }
        return true;
    }

    // FREQ is tried first. BAND supplies the frequency when FREQ is missing, unreadable, too large
    // for the field or at odds with BAND, and the APP_KESTREL_ text counts only when the record
    // has neither.
    void TakeFrequency() {
        const AdifField* freq = Get(AdifName::kFreq);
        const AdifField* band = Get(AdifName::kBand);
        // Null both for a missing BAND and for one not in the table; the two cases are told apart
        // by band itself.
        const Band* named = band ? FindBand(Trimmed(band->value)) : nullptr;
        bool placed = false;
        if (freq != nullptr) placed = TakeFreq(*freq, band, named);
        if (!placed && band != nullptr) {
            if (named == nullptr) {
                notes_.Change(band->name,
                              Quoted(band->value) + " is not a band; the frequency is left blank");
            } else {
                // Relies on the inside text of every band being a decimal that fits the field, as
                // neither result is tested. The list of corrections read below can hold only a
                // FREQ at this point, because the county step, which also adds to it, runs later.
                PutField(contact_, cr::kFrequency,
                         FrequencyFieldText(*ReadDecimal(named->inside))->text);
                // A FREQ outside the band is told as a change of its own.
                notes_.frequencyFromBand = notes_.corrected.empty();
            }
        }
        if (freq == nullptr && band == nullptr) TakeText(cr::kFrequency, AdifName::kAppFrequency);
    }

    // True only when FREQ itself was written. Each return of false comes before the write, so the
    // field is still blank for the caller to fill from BAND.
    bool TakeFreq(const AdifField& freq, const AdifField* band, const Band* named) {
        std::optional<Decimal> mhz = ReadDecimal(freq.value);
        if (!mhz) {
            notes_.Change(freq.name, Quoted(freq.value) + " is not a frequency in MHz; left out");
            return false;
        }
        std::optional<FrequencyField> field = FrequencyFieldText(*mhz);
        if (!field) {
            notes_.Change(freq.name,
                          mhz->Text() + " MHz does not fit the frequency field; left out");
            return false;
        }
        // Taken from the value as given, before any rounding, so that the checks below can compare
        // it with what the field keeps.
        const Band* exact = BandOf(mhz->Value());
        // Skipped when BAND is unknown, as there is nothing to hold FREQ against. For the hint in
        // the note, FREQ 7050 beside BAND 40M is divided by 1000 to 7.05, which lies in 40M.
        if (band != nullptr && named != nullptr && named != exact) {
            // A FREQ outside the band BAND names: the band is taken, FREQ being the likelier
            // slip (most often a frequency written in kHz).
            const bool inKhz = BandOf(mhz->Value() / 1000) == named;
            const std::string start(Trimmed(FrequencyFieldText(*ReadDecimal(named->inside))->text));
            notes_.Change(freq.name, mhz->Text() + " MHz lies outside " + band->value +
                                         (inKhz ? " (it looks like a frequency in kHz)" : "") +
                                         "; the band's " + start + " is kept");
            // Keeps the value as the file gave it, and by being there stops the caller from also
            // marking the frequency as merely taken from the band.
            notes_.corrected.push_back({freq.name, freq.value});
            return false;
        }
        PutField(contact_, cr::kFrequency, field->text);
        const std::string kept(Trimmed(field->text));
        // At most one of the two notes is given. The second is for values with more than three
        // decimals, where rounding can carry the number to the other side of a band edge, as from
        // 13.9996 to 14.000.
        if (field->lost) {
            notes_.Change(freq.name, mhz->Text() + " MHz kept as " + kept);
        } else if (mhz->fraction.size() > kKhzDecimals &&
                   BandOf(ReadDecimal(kept)->Value()) != exact) {
            notes_.Change(freq.name,
                          mhz->Text() + " MHz rounded to " + kept + ", which lies in another band");
        }
        if (band != nullptr && named == nullptr) {
            notes_.Change(band->name, Quoted(band->value) + " is not a band; FREQ is kept");
        }
        return true;
    }

    void TakeMode() {
        const AdifField* mode = Get(AdifName::kMode);
        const AdifField* submode = Get(AdifName::kSubmode);
        if (mode == nullptr && submode == nullptr) {
            TakeText(cr::kMode, AdifName::kAppMode);
            return;
        }
        // A copy, because Converted reuses one buffer and reading SUBMODE next could overwrite a
        // view of MODE.
        std::string modeText(mode ? Trimmed(Converted(*mode)) : std::string_view{});
        LogbookMode kept =
            ModeFromAdif(modeText, submode ? Trimmed(Converted(*submode)) : std::string_view{});
        PutField(contact_, cr::kMode, kept.code);
        // Told under MODE even when the record had only a SUBMODE.
        if (!kept.note.empty()) notes_.Change("MODE", std::move(kept.note));
    }

    void TakePower() {
        const AdifField* field = Get(AdifName::kTxPower);
        if (field == nullptr) {
            TakeText(cr::kPower, AdifName::kAppPower);
            return;
        }
        std::string power(Trimmed(Converted(*field)));
        auto room = static_cast<std::size_t>(cr::kPower.length);
        // Only a number too long for the field is shortened, and only by zeros at the end of its
        // fraction: "500" becomes "5", and "000" becomes empty because npos + 1 wraps to 0. If
        // that is still too long, the text stays as given and Put cuts it with a note.
        if (std::optional<Decimal> number = ReadDecimal(power); number && power.size() > room) {
            number->fraction.erase(number->fraction.find_last_not_of('0') + 1);
            if (number->Text().size() <= room) power = number->Text();
        }
        Put(cr::kPower, power, field->name);
    }

    void TakeReport(FieldSpan span, AdifName name) {
        const AdifField* field = Get(name);
        if (field == nullptr) return;
        // Fitted comes before the padding, so the report is never longer than the room and the
        // subtraction below cannot wrap.
        std::string report(Fitted(Trimmed(Converted(*field)), span, field->name));
        auto room = static_cast<std::size_t>(span.length);
        // Whole numbers stand at the right of the field, other reports at the left: in a span of
        // four, "59" gets two blanks before it, while "5NN" gets none.
        if (IsWholeNumber(report)) report.insert(0, room - report.size(), ' ');
        PutField(contact_, span, report);
    }

    void TakeAddress() {
        const AdifField* field = Get(AdifName::kAddress);
        if (field == nullptr) return;
        const AdifField* name = Get(AdifName::kName);
        // Converted directly, with counts that are thrown away, because the name was already
        // counted and reported when its own field was taken.
        std::string skip = name ? std::string(Trimmed(LogbookText(name->value, scratch_))) : "";
        // A line equal to the name, in any case, is dropped: NAME "Joe" with the lines "JOE", "1
        // Elm St" and "Boston" leaves "1 Elm St, Boston". An address of one plain line is kept
        // whole.
        Put(cr::kAddress, Converted(*field, ", ", skip), field->name);
    }

    void TakeStateAndCounty() {
        // A STATE that is not in the table leaves the place blank, without trying the APP_KESTREL_
        // form; a county that names its state can still fill it below.
        if (const AdifField* field = Get(AdifName::kState)) {
            std::string code = UpperCase(Trimmed(field->value));
            if (IsStateCode(code)) {
                PutField(contact_, cr::kState, code);
            } else {
                notes_.Change(field->name, Quoted(field->value) +
                                               " is not a state of the logbook's table; left out");
            }
        } else {
            TakeText(cr::kState, AdifName::kAppState);
        }
        const AdifField* field = Get(AdifName::kCounty);
        if (field == nullptr) {
            TakeText(cr::kFurtherText, AdifName::kAppCounty);
            return;
        }
        // "MA,Middlesex": the county of a state of the United States.
        std::string county(Converted(*field));
        // A county shorter than two characters gives a shorter code, which the size checks then
        // turn down.
        std::string state = UpperCase(std::string_view(county).substr(0, 2));
        if (county.size() > 2 && county[2] == ',' && IsStateCode(state)) {
            // Read from the contact, not from the STATE field, so a state left out above or one
            // from the APP_KESTREL_ form is judged by what was really kept.
            const std::string given = FieldText(contact_, cr::kState);
            if (IsBlankText(given)) {
                PutField(contact_, cr::kState, state);
            } else if (given != state) {
                notes_.Change(field->name, Quoted(field->value) + " names the state " + state +
                                               ", STATE is " + given +
                                               "; the county is kept without it");
                notes_.corrected.push_back({field->name, field->value});
            }
            // The state is taken off in all three cases: blank, equal or different. "MA,Middlesex"
            // leaves "Middlesex", whereas a prefix that is no state of the table stays part of the
            // text.
            county = std::string(Trimmed(std::string_view(county).substr(3)));
        }
        Put(cr::kFurtherText, county, field->name);
    }

    // The contact has one note, so COMMENT wins and NOTES is then listed as left out; NOTES is
    // used only when there is no COMMENT.
    void TakeNote() {
        const AdifField* comment = Get(AdifName::kComment);
        const AdifField* notes = Get(AdifName::kNotes);
        if (comment != nullptr) {
            Put(cr::kNote, Converted(*comment), comment->name);
            if (notes != nullptr) notes_.leftOut.push_back(UpperCase(notes->name));
        } else if (notes != nullptr) {
            Put(cr::kNote, Converted(*notes), notes->name);
        }
    }

    void TakeQslMarks() {
        TakeQslMark(cr::kQslSent, AdifName::kQslSent, AdifName::kAppQslSent, false);
        TakeQslMark(cr::kQslReceived, AdifName::kQslReceived, AdifName::kAppQslReceived, true);
    }

    // Y and N as they are, and V (verified) for a card received. R (requested), I (ignore) and,
    // for a card sent, Q (queued): no card has gone or come, so N.
    void TakeQslMark(FieldSpan span, AdifName name, AdifName own, bool received) {
        const AdifField* field = Get(name);
        if (field == nullptr) {
            // The APP_KESTREL_ form brings back marks that ADIF has no value for. If it is missing
            // too, or leaves the place blank, the contact gets the mark of a new one, so the place
            // is never left empty.
            if (!TakeText(span, own) || IsBlankText(FieldText(contact_, span))) {
                PutField(contact_, span, AddMark());
            }
            return;
        }
        std::string mark = UpperCase(Trimmed(field->value));
        if (mark == "Y" || mark == "N" || (received && mark == "V")) {
            PutField(contact_, span, mark == "N" ? "N" : "Y");
        } else if (mark == "R" || mark == "I" || (!received && mark == "Q")) {
            PutField(contact_, span, "N");
            notes_.Change(field->name, Quoted(field->value) + " kept as N");
        } else {
            std::string given = AddMark();
            PutField(contact_, span, given);
            notes_.Change(field->name, Quoted(field->value) + " is not a QSL mark; " + given +
                                           " given as for a new contact");
        }
    }

    // What the logbook's add gives a new contact: "D" for a station worked before, else "N".
    std::string AddMark() {
        // Both QSL marks may need this answer, so it is kept and workedBefore is asked at most
        // once for each contact. Neither answer is empty, so an empty text means not asked yet.
        if (!addMark_.empty()) return addMark_;
        std::string key = FieldText(contact_, cr::kCallKey);
        // Without a workedBefore function in the settings the station counts as new.
        addMark_ = settings_.workedBefore && settings_.workedBefore(key) ? "D" : "N";
        return addMark_;
    }

    const AdifRecord& record_;
    const ImportSettings& settings_;
    // All null at first, which is how Get tells a missing field.
    std::array<const AdifField*, kAdifNameCount> slots_{};
    // Starts as blanks over the full length, so each place that no step writes reads as an empty
    // field.
    std::string contact_ = std::string(cr::kLength, ' ');
    RecordNotes notes_;
    std::string addMark_;
    CharacterCounts scratch_;  // of text read only for a comparison
    // The buffer behind the views Converted returns for text that is not plain ASCII; a caller
    // that needs such a value past the next conversion must copy it.
    std::string converted_;
};

}  // namespace

ImportedContact ImportContact(const AdifRecord& record, const ImportSettings& settings) {
    return Importer(record, settings).Run();
}

}  // namespace kestrel
