#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Labels go to a printer of 80 columns.
inline constexpr int kLabelColumns = 80;

// The text lines of the two labels the QSL menu prints for a contact record; each field is
// printed as the record holds it, in its full width with its blanks.
std::vector<std::string> MailingLabelLines(std::string_view contact);
std::vector<std::string> ReportLabelLines(std::string_view contact, std::string_view setup);

// The date of a contact as a label shows it: "15 MAR 88", or the stored text ("UNKNOWN ")
// when its month digits are not a month.
std::string LabelDateText(std::string_view date);

// A label laid out by the set-up record's settings: blank lines above the text so that it
// starts on the first label line of the settings (1 is the first line), every text line
// starting in the margin column, and lines of one blank below it up to the label height. A text
// line is cut at kLabelColumns, so a wide margin never makes a label taller, and loses its
// trailing blanks (a line of blanks only is one blank). A label whose text needs more lines than
// its height loses none of them.
std::vector<std::string> LayOutLabel(const std::vector<std::string>& text, std::string_view setup);

}  // namespace kestrel
