#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The fixed places of the suite's records: every position a program reads or writes directly,
// named once. A span is a 1-based first position and a length; what lies outside a record
// reads as blanks and is never written.
namespace kestrel {

struct FieldSpan {
    int position;  // first position, from 1
    int length;
    constexpr int End() const { return position + length - 1; }  // last position
    constexpr std::size_t Offset() const { return static_cast<std::size_t>(position - 1); }
};

// The span of part (positions counted within a field) inside field.
constexpr FieldSpan Within(FieldSpan field, FieldSpan part) {
    return {field.position + part.position - 1, part.length};
}

// The parts of a date as the records hold it: MM-DD-YY.
namespace date_text {
inline constexpr int kLength = 8;
inline constexpr FieldSpan kMonth{1, 2};
inline constexpr FieldSpan kFirstSeparator{3, 1};
inline constexpr FieldSpan kDay{4, 2};
inline constexpr FieldSpan kSecondSeparator{6, 1};
inline constexpr FieldSpan kYear{7, 2};
}  // namespace date_text

// The parts of a time of day as the records hold it: HHMM.
namespace time_text {
inline constexpr FieldSpan kHour{1, 2};
inline constexpr FieldSpan kMinute{3, 2};
}  // namespace time_text

// A contact record of HCONTACT.DAT, 255 characters; record 1 is the default record.
namespace contact_record {
inline constexpr std::size_t kLength = 255;
inline constexpr FieldSpan kDate{1, date_text::kLength};  // MM-DD-YY, or a date word
inline constexpr FieldSpan kReportSent{9, 3};
inline constexpr FieldSpan kReportReceived{12, 3};
inline constexpr FieldSpan kMode{15, 3};
inline constexpr FieldSpan kPower{18, 4};
inline constexpr FieldSpan kTimeOn{22, 4};       // HHMM, UTC
inline constexpr FieldSpan kStation{27, 14};     // Station Worked; all blanks: a deleted record
inline constexpr FieldSpan kStationCall{27, 6};  // the part the call-district key is built from
inline constexpr FieldSpan kTimeOff{41, 4};
inline constexpr FieldSpan kFrequency{46, 8};  // MHz, decimal text
inline constexpr FieldSpan kNote{54, 55};
inline constexpr FieldSpan kTenTen{111, 7};
inline constexpr FieldSpan kAwardNumber{118, 6};
inline constexpr FieldSpan kCallKey{124, 8};  // the key of the contact index
inline constexpr FieldSpan kName{132, 30};
inline constexpr FieldSpan kAddress{162, 30};
inline constexpr FieldSpan kState{192, 2};
inline constexpr FieldSpan kCityLine{194, 30};  // city, state and ZIP
inline constexpr FieldSpan kCountry{224, 15};
inline constexpr FieldSpan kFurtherText{239, 15};  // taken over with the country
inline constexpr FieldSpan kQslSent{254, 1};       // "Y", "N" or "D"
inline constexpr FieldSpan kQslReceived{255, 1};
inline constexpr FieldSpan kQslMarks{254, 2};  // sent and received together
// The stretches the dupe check takes over from the last contact with the same station: the
// 10-10 number; name, address, state and city line; country and the text after it.
inline constexpr FieldSpan kTakenOver[] = {
    kTenTen, {kName.position, kCountry.position - kName.position}, {kCountry.position, 30}};
// The date's two-digit parts.
inline constexpr FieldSpan kDateMonth = Within(kDate, date_text::kMonth);
inline constexpr FieldSpan kDateDay = Within(kDate, date_text::kDay);
inline constexpr FieldSpan kDateYear = Within(kDate, date_text::kYear);
}  // namespace contact_record

// Set-up record 1 of KWOWNER.DAT, 255 characters. Numbers are right-aligned decimal text.
namespace setup_record {
inline constexpr std::size_t kLength = 255;
inline constexpr FieldSpan kHighlightFg{9, 2};
inline constexpr FieldSpan kHighlightBg{11, 2};
inline constexpr FieldSpan kNormalFg{13, 2};
inline constexpr FieldSpan kNormalBg{15, 2};
inline constexpr FieldSpan kBorder{17, 2};
inline constexpr FieldSpan kOwnerCall{27, 6};
inline constexpr FieldSpan kReportLabelLine{54, 30};  // the last line of a report label
inline constexpr FieldSpan kLabelHeight{112, 2};      // printer lines
inline constexpr FieldSpan kLabelWidth{114, 3};       // characters
inline constexpr FieldSpan kLabelFirstLine{117, 2};   // the label line printing starts on
inline constexpr FieldSpan kLabelMargin{119, 3};      // the print column of the label text
inline constexpr FieldSpan kLogbookHeading{132, 30};  // after the call in the logbook heading
// The five colours in the order of the shared block: highlight fg, bg, normal fg, bg, border.
inline constexpr FieldSpan kColours[] = {kHighlightFg, kHighlightBg, kNormalFg, kNormalBg, kBorder};
}  // namespace setup_record

// A county record of hmcounty.DAT, 81 characters.
namespace county_record {
inline constexpr std::size_t kLength = 81;
inline constexpr FieldSpan kKey{17, 36};  // the key of the county index; blanks: free
}  // namespace county_record

// The length characters of a record at a 1-based position; what lies outside the record reads
// as blanks.
std::string FieldText(std::string_view record, int position, int length);
inline std::string FieldText(std::string_view record, FieldSpan span) {
    return FieldText(record, span.position, span.length);
}
// text padded with blanks or cut to length, put at position; the record keeps its length and
// nothing outside it is written.
void PutField(std::string& record, int position, int length, std::string_view text);
inline void PutField(std::string& record, FieldSpan span, std::string_view text) {
    PutField(record, span.position, span.length, text);
}
// Whether text holds nothing but blanks (and NULs, which a record past the end reads as).
bool IsBlankText(std::string_view text);
// Whether the field at span is blank (IsBlankText), what lies outside the record reading as
// blanks; made without a copy of the field.
bool IsBlankField(std::string_view record, FieldSpan span);

}  // namespace kestrel
