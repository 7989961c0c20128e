#pragma once

#include "shared/check_result.hpp"
#include "shared/context.hpp"

// A form field's three shapes: bytes in the record work string, editable text in WorkText and
// the text on the screen; and the checks that judge an edited text when the operator leaves a
// field. Every routine works on the field the form has loaded (ctx.form.current).
//
// Numbers follow one rule throughout the suite (ReadNumber): leading blanks are skipped and a
// blank inside a number ends it, as for every other character that cannot continue it, so
// "1 4" reads as 1. The form shows the stored value again as soon as a field is left, so the
// operator sees what was taken. Rounding, to whole numbers or to decimals, sends ties away from
// zero, judged on the decimal digits of the value (2.5 gives 3, 2.675 to two places 2.68).
namespace kestrel {

// The text padded with blanks or cut to the length: a field's text as stored and shown.
std::string FittedText(std::string text, int length);

// WorkText := the field's value as text. Text types: the field's characters. Numbers (types 1
// to 3): a blank or "-", then the shortest digits that read back as the stored value, never in
// exponent form (ReadNumber could not read it back) and without a zero before the point
// (" 25", "-3", " .5").
void ReadField(Context& ctx);

// Stores WorkText into the record work string, which keeps its length. Numbers are stored by
// the value WorkText reads as: type 1 rounded and held to -32768..32767 (a value beyond either
// end stores that end), types 2 and 3 in Microsoft Binary Format. Text is padded or cut to the
// field length. Nothing is written outside the record.
void WriteField(Context& ctx);

// Writes the value at the field's value position in the current colours, never past the edge
// of the screen. Text types: WorkText padded or cut to the field length, so a shown value
// always covers the whole field. Numbers: through a picture of digit places, a decimal part
// and a trailing sign place, L + 1 wide; a value below 1 shows a zero before the point when
// the picture has an integer place. A value needing more integer places than the picture has
// fills the picture with "*": never a wrong number.
void ShowField(Context& ctx);

// Judges WorkText by the field's type and may bring it into its stored form. Types without a
// check accept it unchanged.
CheckResult CheckField(Context& ctx);

// A full date: month, day and year of two digits each with "-" between (12-25-88), or one of
// the date words unchanged. Also taken: "/" or "." as both separators, six digits without
// separators, and a one-digit month or day (1/5/88 becomes 01-05-88).
CheckResult CheckDate(Context& ctx);
// Month and year, stored as 12-88 (type 7). These three date checks judge the text without the
// blanks after it, so that 1/88 typed into a field of five is taken.
CheckResult CheckMonthYear(Context& ctx);
// Month and day, stored as 12-25 (type 9); February 29 is taken only when the last two digits
// of today's year are divisible by 4.
CheckResult CheckMonthDay(Context& ctx);
// A date of six digits without separators, stored as 122588 (type 8); five or four digits
// stand for a one-digit month, or month and day (1588 is 010588).
CheckResult CheckDateDigits(Context& ctx);
// A decimal number as text aligned on its point, filled with "0" (type 10) or blanks (type 11)
// in front; rejected when digits would be lost or the text is not a number.
CheckResult AlignDecimal(Context& ctx);
// A comparison operator: "= ", "EQ", "GT", "> ", "LT", "< ", "GE", ">=", "=>", "LE", "<=",
// "=<"; " =", " >" and " <" are taken as "= ", "> " and "< ".
CheckResult CheckOperator(Context& ctx);

}  // namespace kestrel
