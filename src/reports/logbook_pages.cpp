#include "reports/logbook_pages.hpp"

#include <cstdio>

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
constexpr std::size_t kNamePrinted = 25;  // of the 30 characters of the name and the city line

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

// The text of a field as printed: its characters, control characters as blanks.
std::string Printed(std::string_view record, FieldSpan span) {
    std::string text = FieldText(record, span);
    for (char& c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) c = ' ';
    }
    return text;
}

std::string FirstPrinted(std::string_view record, FieldSpan span, std::size_t length) {
    return Printed(record, {span.position, static_cast<int>(length)});
}

std::string TenCharacterDate(const CivilDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
    return text;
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
    using namespace contact_record;
    std::vector<std::string> lines{
        Printed(record, kStation) + " " + Printed(record, kDate) + " " + Printed(record, kTimeOn) +
            Blanks(4) + Printed(record, kReportSent) + Blanks(3) +
            FirstPrinted(record, kName, kNamePrinted) + " " + Blanks(5) +
            Printed(record, kFrequency),
        Blanks(24) + Printed(record, kTimeOff) + Blanks(4) + Printed(record, kReportReceived) +
            Blanks(3) + FirstPrinted(record, kCityLine, kNamePrinted) + " " +
            Printed(record, kQslSent) + " " + Printed(record, kQslReceived) + Blanks(2) +
            Printed(record, kMode) + Blanks(2) + Printed(record, kPower),
    };
    if (withNote)
        lines.push_back(Blanks(7) + Printed(record, kTenTen) + " " + Printed(record, kNote));
    lines.emplace_back();
    return lines;
}

ReportPages::ReportPages(std::string heading, std::string title, const CivilDate& today,
                         PrintLine print)
    : heading_(TrimmedRight(heading)),
      title_(TrimmedRight(title)),
      date_(TenCharacterDate(today)),
      print_(std::move(print)) {}

void ReportPages::Line(const std::string& text) {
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
        Line(std::string(heading));
    Line(" ");
}

void ReportPages::PrintContact(std::string_view record, bool withNote) {
    if (lines_ + 1 > kLinesForContacts) StartPage();
    for (const std::string& line : ContactLines(record, withNote))
        Line(line);
}

void ReportPages::PrintNotice(std::string_view text) {
    Line(std::string(text));
}

void ReportPages::EndPage() {
    while (lines_ < kPageLength)
        Line(" ");
    lines_ = 0;
}

}  // namespace kestrel
