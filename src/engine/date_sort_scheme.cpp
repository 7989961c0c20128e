#include "engine/date_sort_scheme.hpp"

#include "platform/number_text.hpp"
#include "shared/contact_date.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

namespace {

// A field of the record, with what lies past its end as blanks: most often the field as it
// stands, without a copy.
class FieldOf {
public:
    FieldOf(std::string_view record, FieldSpan span) {
        if (span.Offset() + static_cast<std::size_t>(span.length) <= record.size()) {
            text_ = record.substr(span.Offset(), static_cast<std::size_t>(span.length));
        } else {
            copy_ = FieldText(record, span);
            text_ = copy_;
        }
    }
    FieldOf(const FieldOf&) = delete;  // the text may lie in the copy
    FieldOf& operator=(const FieldOf&) = delete;
    std::string_view Text() const { return text_; }

private:
    std::string_view text_;
    std::string copy_;
};

}  // namespace

// Made a character at a time: the sort makes one for every contact it selects.
std::string DateTimeKey(std::string_view record, const CivilDate& today) {
    using namespace contact_record;
    std::string key;
    key.reserve(12);
    const FieldOf year(record, kDateYear);
    const std::string_view yy = year.Text();
    if (IsDigitChar(yy[0]) && IsDigitChar(yy[1])) {
        int full = FullYear((yy[0] - '0') * 10 + (yy[1] - '0'), today);
        key.push_back(static_cast<char>('0' + full / 1000 % 10));
        key.push_back(static_cast<char>('0' + full / 100 % 10));
    } else {
        key.append("  ");
    }
    key.append(yy);
    key.append(FieldOf(record, kDateMonth).Text());
    key.append(FieldOf(record, kDateDay).Text());
    key.append(FieldOf(record, kTimeOn).Text());
    return key;
}

SortScheme DateSortScheme(double threshold, const CivilDate& today) {
    return SortScheme{[today](std::string_view record) { return DateTimeKey(record, today); },
                      [threshold, today](RecordNumber, std::string& record) {
                          using namespace contact_record;
                          if (IsBlankField(record, kCallKey)) return Verdict::Skip;
                          double date = ContactDateValue(FieldOf(record, kDate).Text(), today);
                          return date < threshold ? Verdict::Skip : Verdict::Accept;
                      },
                      kDateSortText};
}

}  // namespace kestrel
