#include "logbook/label_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/number_text.hpp"

namespace kestrel {

namespace {

// Positions first..first+length-1 of a record, without leading and trailing blanks.
std::string Field(std::string_view record, std::size_t first, std::size_t length) {
    if (first > record.size()) return "";
    std::string_view text = record.substr(first - 1, length);
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return "";
    return std::string(text.substr(begin, text.find_last_not_of(' ') - begin + 1));
}

// A whole-number setting of the set-up record, kept within lowest..highest.
int Setting(std::string_view setup, std::size_t first, std::size_t length, int lowest,
            int highest) {
    std::string_view text = first <= setup.size() ? setup.substr(first - 1, length) : "";
    double value = std::round(ReadNumber(text));
    return static_cast<int>(std::clamp(value, double(lowest), double(highest)));
}

}  // namespace

std::string LabelDateText(std::string_view date) {
    static constexpr std::array<std::string_view, 12> kMonths = {" JAN", " FEB", " MAR", " APR",
                                                                 " MAY", " JUN", " JUL", " AUG",
                                                                 " SEP", " OCT", " NOV", " DEC"};
    std::string stored(date.substr(0, 8));
    stored.resize(8, ' ');
    double month = ReadNumber(stored.substr(0, 2));
    if (month < 1 || month > 12 || month != std::floor(month)) return stored;
    return stored.substr(3, 2) + std::string(kMonths[static_cast<int>(month) - 1]) + " " +
           stored.substr(6, 2);
}

std::vector<std::string> MailingLabelLines(std::string_view contact) {
    return {Field(contact, 27, 14), Field(contact, 132, 30), Field(contact, 162, 30),
            Field(contact, 194, 30), Field(contact, 224, 15)};
}

std::vector<std::string> ReportLabelLines(std::string_view contact, std::string_view setup) {
    std::string time(contact.substr(21, 4));
    time.resize(4, ' ');
    return {
        "ARS " + Field(contact, 27, 14) + " confirming",
        "our " + Field(contact, 15, 3) + " QSO of " + LabelDateText(contact.substr(0, 8)),
        "At " + time.substr(0, 2) + ":" + time.substr(2, 2) + " UTC  ---  Freq " +
            Field(contact, 46, 8),
        "Report Sent " + Field(contact, 9, 3) + "  Received " + Field(contact, 12, 3),
        Field(setup, 54, 30),
    };
}

std::vector<std::string> LayOutLabel(const std::vector<std::string>& text, std::string_view setup) {
    int height = Setting(setup, 112, 2, 0, 99);
    int topLine = Setting(setup, 117, 2, 1, 99);
    int margin = Setting(setup, 119, 3, 1, 80);
    int blanksAbove = std::min(topLine - 1, std::max(0, height - static_cast<int>(text.size())));
    std::vector<std::string> lines(static_cast<std::size_t>(blanksAbove), " ");
    for (const std::string& line : text)
        lines.push_back(std::string(margin - 1, ' ') + line);
    while (static_cast<int>(lines.size()) < height)
        lines.emplace_back(" ");
    return lines;
}

}  // namespace kestrel
