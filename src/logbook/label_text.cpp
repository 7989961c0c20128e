#include "logbook/label_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/number_text.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

namespace {

// A field of a record without its leading and trailing blanks.
std::string Trimmed(std::string_view record, FieldSpan span) {
    std::string text = FieldText(record, span);
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// A whole-number setting of the set-up record, kept within lowest..highest.
int Setting(std::string_view setup, FieldSpan span, int lowest, int highest) {
    double value = std::round(ReadNumber(FieldText(setup, span)));
    return static_cast<int>(std::clamp(value, double(lowest), double(highest)));
}

}  // namespace

std::string LabelDateText(std::string_view date) {
    static constexpr std::array<std::string_view, 12> kMonths = {" JAN", " FEB", " MAR", " APR",
                                                                 " MAY", " JUN", " JUL", " AUG",
                                                                 " SEP", " OCT", " NOV", " DEC"};
    std::string stored = FieldText(date, 1, date_text::kLength);
    double month = ReadNumber(FieldText(stored, date_text::kMonth));
    if (month < 1 || month > 12 || month != std::floor(month)) return stored;
    return FieldText(stored, date_text::kDay) + std::string(kMonths[static_cast<int>(month) - 1]) +
           " " + FieldText(stored, date_text::kYear);
}

std::vector<std::string> MailingLabelLines(std::string_view contact) {
    using namespace contact_record;
    return {Trimmed(contact, kStation), Trimmed(contact, kName), Trimmed(contact, kAddress),
            Trimmed(contact, kCityLine), Trimmed(contact, kCountry)};
}

std::vector<std::string> ReportLabelLines(std::string_view contact, std::string_view setup) {
    using namespace contact_record;
    std::string time = FieldText(contact, kTimeOn);
    return {
        "ARS " + Trimmed(contact, kStation) + " confirming",
        "our " + Trimmed(contact, kMode) + " QSO of " + LabelDateText(FieldText(contact, kDate)),
        "At " + FieldText(time, time_text::kHour) + ":" + FieldText(time, time_text::kMinute) +
            " UTC  ---  Freq " + Trimmed(contact, kFrequency),
        "Report Sent " + Trimmed(contact, kReportSent) + "  Received " +
            Trimmed(contact, kReportReceived),
        Trimmed(setup, setup_record::kReportLabelLine),
    };
}

std::vector<std::string> LayOutLabel(const std::vector<std::string>& text, std::string_view setup) {
    int height = Setting(setup, setup_record::kLabelHeight, 0, 99);
    int topLine = Setting(setup, setup_record::kLabelFirstLine, 1, 99);
    int margin = Setting(setup, setup_record::kLabelMargin, 1, 80);
    int blanksAbove = std::min(topLine - 1, std::max(0, height - static_cast<int>(text.size())));
    std::vector<std::string> lines(static_cast<std::size_t>(blanksAbove), " ");
    for (const std::string& line : text)
        lines.push_back(std::string(margin - 1, ' ') + line);
    while (static_cast<int>(lines.size()) < height)
        lines.emplace_back(" ");
    return lines;
}

}  // namespace kestrel
