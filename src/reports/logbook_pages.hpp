#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"
#include "platform/printer.hpp"

// The logbook print-out: pages of exactly 66 lines, each begun with the owner's heading, the
// report title with the page number, the date and the column headings, then the contacts of
// two or three lines and an empty one.
namespace kestrel {

inline constexpr int kPrintWidth = kWidestPrinterColumns;
inline constexpr int kPageLength = 66;
// A contact is begun only while the page's line count is below this.
inline constexpr int kLinesForContacts = 55;

// The owner's call sign, a blank and the owner's text for the logbook, from a set-up record.
std::string ReportHeading(std::string_view setup);

// "QSL Contact List on/after " and the hand-off text; for "ALL" the complete list; for the
// second hand-over number 1111 the regular print-out.
std::string ReportTitle(std::string_view handOffText, std::int16_t secondNumber);

// The printed lines of a contact record, each field as it stands: two lines, or three with
// the 10-10 number and the note, then an empty line. Control characters in the record are
// printed as blanks, so that every line stays one line on paper.
std::vector<std::string> ContactLines(std::string_view record, bool withNote);

// Lays out the pages of a report and hands each finished line to print, which returns once
// the line is printed.
class ReportPages {
public:
    using PrintLine = std::function<void(std::string_view)>;

    ReportPages(std::string heading, std::string title, const CivilDate& today, PrintLine print);

    // Ends the page before (if any) and prints the top of the next one.
    void StartPage();
    // Prints a contact, on a new page when this one has no room left for it.
    void PrintContact(std::string_view record, bool withNote);
    // One line of text on the page as it is ("ABORTED", why the report ended).
    void PrintNotice(std::string_view text);
    // Fills the page up to its 66 lines.
    void EndPage();

    int Page() const { return page_; }

private:
    void Line(std::string_view text);

    std::string heading_;
    std::string title_;
    std::string date_;
    PrintLine print_;
    int page_ = 0;
    int lines_ = 0;
    std::string line_;  // the contact line being built, kept for the next one
};

}  // namespace kestrel
