#include "sort/date_sort_scheme.hpp"

#include "platform/number_text.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

namespace {

std::string YearMonthDay(std::string_view date) {
    using namespace contact_record;
    return FieldText(date, kDateYear) + FieldText(date, kDateMonth) + FieldText(date, kDateDay);
}

}  // namespace

double DateNumber(std::string_view date) {
    return ReadNumber(YearMonthDay(date));
}

std::string DateTimeKey(std::string_view record) {
    return YearMonthDay(record) + FieldText(record, contact_record::kTimeOn);
}

SortScheme DateSortScheme(double threshold) {
    return SortScheme{DateTimeKey,
                      [threshold](int, std::string& record) {
                          if (IsBlankText(FieldText(record, contact_record::kCallKey)))
                              return Verdict::Skip;
                          if (DateNumber(FieldText(record, contact_record::kDate)) < threshold) {
                              return Verdict::Skip;
                          }
                          return Verdict::Accept;
                      },
                      kDateSortText};
}

}  // namespace kestrel
