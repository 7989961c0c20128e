#include "reports/logbook_pages.hpp"

#include <algorithm>
#include <array>

#include "reports/report_numbers.hpp"
#include "shared/record_layout.hpp"
#include "shared/shared_state.hpp"

namespace kestrel {

namespace {

constexpr int kCentringWidth = 80;
constexpr std::string_view kColumnHeadings[] = {
    "Station Worked Date  Time ON  RST S   Name                      QSL  Frequency",
    "                    Time OFF  RST R   City State Zip            S/R  Mode/Power",
};
// Lines of a page before its first contact that the page's line count starts with: heading,
// title, date and two empty lines; the column headings and the blank line below them are
// counted as they are printed.
constexpr int kTopLines = 5;
constexpr int kNamePrinted = 25;  // of the 30 characters of the name and the city line

std::string Blanks(int count) {
    return std::string(static_cast<std::size_t>(count > 0 ? count : 0), ' ');
}

std::string TrimmedRight(std::string_view text) {
    std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// The column at which text of this length stands centred on the page.
int CentringColumn(std::size_t length) {
    return (kCentringWidth - static_cast<int>(length)) / 2;
}

std::string Centred(std::string_view text) {
    return Blanks(CentringColumn(text.size()) - 1) + std::string(text);
}

// A piece of a printed contact line: a field of the record, or a run of blanks.
struct Piece {
    FieldSpan field;
    int blanks = 0;
};
constexpr Piece Gap(int blanks) {
    return {{1, 0}, blanks};
}
// The first 25 of the 30 characters of a field.
constexpr FieldSpan First25(FieldSpan field) {
    return {field.position, kNamePrinted};
}

// The lines of a contact as the column headings stand over them.
constexpr Piece kFirstLine[] = {
    {contact_record::kStation},       Gap(1), {contact_record::kDate},       Gap(1),
    {contact_record::kTimeOn},        Gap(4), {contact_record::kReportSent}, Gap(3),
    {First25(contact_record::kName)}, Gap(6), {contact_record::kFrequency},
};
constexpr Piece kSecondLine[] = {
    Gap(24), {contact_record::kTimeOff},
    Gap(4),  {contact_record::kReportReceived},
    Gap(3),  {First25(contact_record::kCityLine)},
    Gap(1),  {contact_record::kQslSent},
    Gap(1),  {contact_record::kQslReceived},
    Gap(2),  {contact_record::kMode},
    Gap(2),  {contact_record::kPower},
};
constexpr Piece kNoteLine[] = {Gap(7), {contact_record::kTenTen}, Gap(1), {contact_record::kNote}};

// The record as the lines print it: its 255 characters, what lies past its end as blanks and
// control characters as blanks, so that every line stays one line on paper. One blank more makes
// it 256 bytes, a whole number of vector widths, and only such a loop is vectorized by the
// compiler at -O2: the 255 alone cost the print about a third of its time.
using PrintableRecord = std::array<char, contact_record::kLength + 1>;

void MakePrintable(std::string_view record, PrintableRecord& printable) {
    record = record.substr(0, contact_record::kLength);
    std::fill(std::copy(record.begin(), record.end(), printable.begin()), printable.end(), ' ');
    for (char& c : printable) {
        auto byte = static_cast<unsigned char>(c);
        c = byte < 32 || byte == 127 ? ' ' : c;
    }
}

// The pieces of a line, each field as the record holds it, into line.
template <std::size_t N>
void BuildLine(const PrintableRecord& record, const Piece (&pieces)[N], std::string& line) {
    line.clear();
    for (const Piece& piece : pieces) {
        line.append(static_cast<std::size_t>(piece.blanks), ' ');
        line.append(record.data() + piece.field.Offset(),
                    static_cast<std::size_t>(piece.field.length));
    }
}

// Each printed line of a contact in turn, the empty line last.
template <typename Take>
void ForEachContactLine(std::string_view record, bool withNote, std::string& line, Take take) {
    PrintableRecord printable;
    MakePrintable(record, printable);
    BuildLine(printable, kFirstLine, line);
    take(line);
    BuildLine(printable, kSecondLine, line);
    take(line);
    if (withNote) {
        BuildLine(printable, kNoteLine, line);
        take(line);
    }
    take(std::string_view());
}

}  // namespace

std::string ReportHeading(std::string_view setup) {
    return FieldText(setup, setup_record::kOwnerCall) + " " +
           FieldText(setup, setup_record::kLogbookHeading);
}

std::string ReportTitle(std::string_view handOffText, std::int16_t secondNumber) {
    if (secondNumber == kRegularLogbookPrint) return "QSL Logbook Print-Out, Regular";
    if (handOffText == "ALL") return "Complete QSL Contact List";
    return "QSL Contact List on/after " + std::string(handOffText);
}

std::vector<std::string> ContactLines(std::string_view record, bool withNote) {
    std::vector<std::string> lines;
    std::string line;
    ForEachContactLine(record, withNote, line,
                       [&lines](std::string_view text) { lines.emplace_back(text); });
    return lines;
}

ReportPages::ReportPages(std::string heading, std::string title, const CivilDate& today,
                         PrintLine print)
    : heading_(TrimmedRight(heading)),
      title_(TrimmedRight(title)),
      date_(CivilDateText(today)),
      print_(std::move(print)) {}

void ReportPages::Line(std::string_view text) {
    print_(text);
    ++lines_;
}

void ReportPages::StartPage() {
    if (page_ != 0) EndPage();
    ++page_;
    lines_ = kTopLines;
    print_(Centred(heading_));
    int column = CentringColumn(title_.size());
    print_(Centred(title_) + Blanks(column - 10) + " Page " + NumberInField(page_, 3));
    print_(Centred(date_));
    print_("");
    print_("");
    for (std::string_view heading : kColumnHeadings)
        Line(heading);
    Line(" ");
}

void ReportPages::PrintContact(std::string_view record, bool withNote) {
    if (lines_ + 1 > kLinesForContacts) StartPage();
    ForEachContactLine(record, withNote, line_, [this](std::string_view text) { Line(text); });
}

void ReportPages::PrintNotice(std::string_view text) {
    Line(text);
}

void ReportPages::EndPage() {
    while (lines_ < kPageLength)
        Line(" ");
    lines_ = 0;
}

}  // namespace kestrel
