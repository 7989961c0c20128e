/*
 * Builds the text of labels from a contact record, as an address or as a report of the contact,
 * and fits it to the label measures in the set-up record. MailingLabelLines and ReportLabelLines
 * each give five unpadded lines in the form LayOutLabel takes, which adds the margin and the blank
 * lines around them. No state is kept between calls.
 */
#include "logbook/label_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/number_text.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

namespace {

// A whole-number setting of the set-up record, kept within lowest..highest.
int Setting(std::string_view setup, FieldSpan span, int lowest, int highest) {
    double value = std::round(ReadNumber(FieldText(setup, span)));
    // Clamped while still a double, so that a number too large for an int is cut to highest before
    // the cast.
    return static_cast<int>(std::clamp(value, double(lowest), double(highest)));
}

}  // namespace

std::string LabelDateText(std::string_view date) {
    static constexpr std::array<std::string_view, 12> kMonths = {" JAN", " FEB", " MAR", " APR",
                                                                 " MAY", " JUN", " JUL", " AUG",
                                                                 " SEP", " OCT", " NOV", " DEC"};
    std::string stored = FieldText(date, 1, date_text::kLength);
    double month = ReadNumber(FieldText(stored, date_text::kMonth));
    // Only a whole month from 1 to 12 may index the table; with any other the date comes back as
    // stored.
    if (month < 1 || month > 12 || month != std::floor(month)) return stored;
    // Month 03 takes entry 2, " MAR", whose leading blank parts it from the day.
    return FieldText(stored, date_text::kDay) + std::string(kMonths[static_cast<int>(month) - 1]) +
           " " + FieldText(stored, date_text::kYear);
}

std::vector<std::string> MailingLabelLines(std::string_view contact) {
    using namespace contact_record;
    // A blank field keeps its line, so the ones below do not move up.
    return {FieldText(contact, kStation), FieldText(contact, kName), FieldText(contact, kAddress),
            FieldText(contact, kCityLine), FieldText(contact, kCountry)};
}

std::vector<std::string> ReportLabelLines(std::string_view contact, std::string_view setup) {
    using namespace contact_record;
    std::string time = FieldText(contact, kTimeOn);
    return {
        "ARS " + FieldText(contact, kStation) + " confirming",
        "our " + FieldText(contact, kMode) + " QSO of " + LabelDateText(FieldText(contact, kDate)),
        "At " + FieldText(time, time_text::kHour) + ":" + FieldText(time, time_text::kMinute) +
            " UTC  ---  Freq " + FieldText(contact, kFrequency),
        "Report Sent " + FieldText(contact, kReportSent) + "  Received " +
            FieldText(contact, kReportReceived),
        FieldText(setup, setup_record::kReportLabelLine),
    };
}

std::vector<std::string> LayOutLabel(const std::vector<std::string>& text, std::string_view setup) {
    int height = Setting(setup, setup_record::kLabelHeight, 0, 99);
    int topLine = Setting(setup, setup_record::kLabelFirstLine, 1, 99);
    int margin = Setting(setup, setup_record::kLabelMargin, 1, kLabelColumns);
    int blanksAbove = std::min(topLine - 1, std::max(0, height - static_cast<int>(text.size())));
    std::vector<std::string> lines(static_cast<std::size_t>(blanksAbove), " ");
    for (const std::string& field : text) {
        // Cut at the printer's width, so that no line wraps into the next label line.
        std::string line = (std::string(margin - 1, ' ') + field).substr(0, kLabelColumns);
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line.empty() ? " " : line);
    }
    // Text longer than the height is not cut: height 4 with five texts still gives five lines.
    while (static_cast<int>(lines.size()) < height)
        lines.emplace_back(" ");
    return lines;
}

}  // namespace kestrel
