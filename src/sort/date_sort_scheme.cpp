/*
 * Builds the scheme for sorting contacts by date and time: one function makes the key, the other
 * skips or accepts a record. Both use the one day handed in, as a two-digit year needs it to find
 * its century.
 */
#include "sort/date_sort_scheme.hpp"

#include "platform/number_text.hpp"
#include "shared/contact_date.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

namespace {

// The first two digits of the year that two year characters stand for; two blanks when they
// are not digits.
std::string Century(std::string_view year, const CivilDate& today) {
    if (year.size() != 2 || !IsDigitChar(year[0]) || !IsDigitChar(year[1])) return "  ";
    int full = FullYear((year[0] - '0') * 10 + (year[1] - '0'), today);
    // A full year of 1988 gives 1988 / 1000 % 10 = 1 and 1988 / 100 % 10 = 9, so "19".
    return std::to_string(full / 1000 % 10) + std::to_string(full / 100 % 10);
}

}  // namespace

std::string DateTimeKey(std::string_view record, const CivilDate& today) {
    using namespace contact_record;
    std::string year = FieldText(record, kDateYear);
    // The century leads so that 1999 sorts before 2000; on two digits alone "99" would follow
    // "00".
    return Century(year, today) + year + FieldText(record, kDateMonth) +
           FieldText(record, kDateDay) + FieldText(record, kTimeOn);
}

SortScheme DateSortScheme(double threshold, const CivilDate& today) {
    return SortScheme{[today](std::string_view record) { return DateTimeKey(record, today); },
                      [threshold, today](int, std::string& record) {
                          // A blank call key skips the record even at threshold 0.
                          if (IsBlankText(FieldText(record, contact_record::kCallKey)))
                              return Verdict::Skip;
                          double date =
                              ContactDateValue(FieldText(record, contact_record::kDate), today);
                          return date < threshold ? Verdict::Skip : Verdict::Accept;
                      },
                      kDateSortText};
}

}  // namespace kestrel
