#include "shared/field_convert.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/clock.hpp"
#include "platform/number_text.hpp"
#include "shared/binary_fields.hpp"
#include "shared/data_files.hpp"
#include "shared/decimal_number.hpp"
#include "shared/field_editor.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

std::size_t Size(int count) {
    return static_cast<std::size_t>(std::max(count, 0));
}

// Up to count characters of text from index from; nothing beyond its end.
std::string Mid(const std::string& text, std::size_t from, std::size_t count) {
    return from < text.size() ? text.substr(from, count) : std::string();
}

double NumberAt(const std::string& text, std::size_t from, std::size_t count) {
    return ReadNumber(Mid(text, from, count));
}

// The shortest decimal digits that read back as the value, in fixed notation ("0.5", "25").
template <typename Real>
std::string FixedDigits(Real magnitude) {
    char buffer[400];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
    return std::string(buffer, end.ptr);
}

template <typename Real>
std::string ValueText(Real value) {
    if (value == 0) return " 0";
    std::string digits = FixedDigits(std::fabs(value));
    if (digits.starts_with("0.")) digits.erase(0, 1);
    return (value < 0 ? "-" : " ") + digits;
}

// A magnitude rounded half up to a number of decimals.
Decimal RoundDecimal(double magnitude, std::size_t decimals) {
    const std::string digits = FixedDigits(magnitude);
    const std::size_t point = digits.find('.');
    Decimal number;
    number.whole = digits.substr(0, point);
    number.whole.erase(0, number.whole.find_first_not_of('0'));
    if (point != std::string::npos) number.fraction = digits.substr(point + 1);
    return Rounded(number, decimals);
}

// The picture text of a number field: integer places, "." and the decimals, the sign place.
std::string NumberPicture(const FieldEntry& field, double value) {
    const int length = std::max<int>(field.length, 0);
    const int decimals = std::max<int>(field.decimals, 0);
    const Decimal rounded = RoundDecimal(std::fabs(value), Size(decimals));
    const std::string whole = rounded.whole.empty() ? "0" : rounded.whole;
    bool zero = whole == "0" && rounded.fraction.find_first_not_of('0') == std::string::npos;
    const int decimalPart = decimals > 0 ? decimals + 2 : 1;
    int places = length >= decimalPart ? length - decimalPart + 1 : 0;
    int trailing = 0;
    const int digits = static_cast<int>(whole.size());
    if (field.alignRight == 0 && digits + 1 < places) {
        // Left-aligned: one place before the value, the rest as blanks after the sign place.
        // The digits of a negative value are counted as for a positive one; its sign stands
        // in the sign place, not in front.
        trailing = places - (digits + 1);
        places = digits + 1;
    }
    const int width = places + decimalPart + trailing;
    // A value below 1 needs no integer place: its zero shows only where there is room.
    const int needed = whole == "0" ? std::min(places, 1) : digits;
    if (needed > places) return std::string(Size(width), '*');
    std::string picture(Size(places - needed), ' ');
    if (needed > 0) picture += whole;
    if (decimals > 0) picture += "." + rounded.fraction;
    picture += value < 0 && !zero ? '-' : ' ';
    return picture + std::string(Size(trailing), ' ');
}

bool AllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), IsDigitChar);
}

// Optional sign, then digits with at most one point: the whole text is a number.
bool IsNumberWord(std::string_view word) {
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) word.remove_prefix(1);
    bool digit = false;
    bool point = false;
    for (char c : word) {
        if (IsDigitChar(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

std::size_t At(FieldSpan part) {
    return part.Offset();
}

// A typed date in the form of eight characters where it can be brought there: the blanks after
// it dropped, six digits given their separators (122588 becomes 12-25-88), a one-digit month or
// day its leading zero (1/5/88 becomes 01/05/88). False when the text cannot be a date.
bool NormaliseDate(std::string& text) {
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.size() < 4) return false;
    if (text.size() == 6 && AllDigits(text)) {
        text.insert(4, 1, '-');
        text.insert(2, 1, '-');
        return true;
    }
    if (text.size() >= 6 && text.size() < 8) {
        if (NumberAt(text, At(date_text::kMonth), 2) < 10) text.insert(0, 1, '0');
        if (text.size() == 7 && NumberAt(text, At(date_text::kDay), 2) < 10) {
            text.insert(At(date_text::kDay), 1, '0');
        }
    }
    return text.size() == static_cast<std::size_t>(date_text::kLength);
}

// Judges a date of eight characters: month, day and year of two digits each (a blank before a
// digit counts as 0), a day the month has (February 29 in years divisible by 4), and both
// separators "-", or both "/" or "." (which become "-"). A date whose parts are good gets its
// blanks as "0", also when its separators are not.
CheckResult JudgeDate(std::string& text) {
    // Each part is two digits, or a blank and a digit; read as a number, "1-" or "5 " would
    // pass as 1 and 5, and "5 " would then be stored as 50.
    for (FieldSpan part : {date_text::kMonth, date_text::kDay, date_text::kYear}) {
        const char first = text[At(part)];
        if (!IsDigitChar(text[At(part) + 1]) || !(IsDigitChar(first) || first == ' ')) {
            return CheckResult::NotInForm;
        }
    }
    static constexpr std::string_view kMonthLengths = "312831303130313130313031";
    double month = NumberAt(text, At(date_text::kMonth), 2);
    double day = NumberAt(text, At(date_text::kDay), 2);
    double year = NumberAt(text, At(date_text::kYear), 2);
    if (month < 1 || month > 12 || year < 0 || year > 99) return CheckResult::NoSuchDate;
    auto monthIndex = static_cast<std::size_t>(month) - 1;
    double days = ReadNumber(kMonthLengths.substr(2 * monthIndex, 2));
    if (month == 2 && std::fmod(year, 4) == 0) days = 29;
    if (day < 1 || day > days) return CheckResult::NoSuchDate;
    char& first = text[At(date_text::kFirstSeparator)];
    char& second = text[At(date_text::kSecondSeparator)];
    bool accepted = first == second && (first == '-' || first == '.' || first == '/');
    if (accepted) first = second = '-';
    std::replace(text.begin(), text.end(), ' ', '0');
    return accepted ? CheckResult::Accepted : CheckResult::MixedSeparators;
}

}  // namespace

std::string FittedText(std::string text, int length) {
    text.resize(Size(length), ' ');
    return text;
}

void ReadField(Context& ctx) {
    const FieldEntry& field = ctx.form.current;
    const std::string& record = ctx.st.recordWork;
    const std::string bytes =
        FieldText(record, field.position, RecordWidth(field.type, field.length));
    switch (field.type) {
        case field_type::kInteger:
            ctx.workText = ValueText<double>(DecodeInteger16(bytes));
            break;
        case field_type::kSingle:
            ctx.workText = ValueText(DecodeMbfSingle(bytes));
            break;
        case field_type::kDouble:
            ctx.workText = ValueText(DecodeMbfDouble(bytes));
            break;
        default:
            ctx.workText = bytes;
    }
}

void WriteField(Context& ctx) {
    const FieldEntry& field = ctx.form.current;
    std::string bytes;
    switch (field.type) {
        case field_type::kInteger: {
            double whole = std::round(ReadNumber(ctx.workText));
            bytes =
                EncodeInteger16(static_cast<std::int16_t>(std::clamp(whole, -32768.0, 32767.0)));
            break;
        }
        case field_type::kSingle:
            bytes = EncodeMbfSingle(static_cast<float>(ReadNumber(ctx.workText)));
            break;
        case field_type::kDouble:
            bytes = EncodeMbfDouble(ReadNumber(ctx.workText));
            break;
        default:
            bytes = FittedText(ctx.workText, field.length);
    }
    PutField(ctx.st.recordWork, field.position, static_cast<int>(bytes.size()), bytes);
}

void ShowField(Context& ctx) {
    const FieldEntry& field = ctx.form.current;
    std::string shown = IsBinaryType(field.type) ? NumberPicture(field, ReadNumber(ctx.workText))
                                                 : FittedText(ctx.workText, field.length);
    PrintClipped(ctx, field.row, FieldValueColumn(field), shown);
}

CheckResult CheckField(Context& ctx) {
    using namespace field_type;
    switch (ctx.form.current.type) {
        case kDate:
            return CheckDate(ctx);
        case kMonthYear:
            return CheckMonthYear(ctx);
        case kDateDigits:
            return CheckDateDigits(ctx);
        case kMonthDay:
            return CheckMonthDay(ctx);
        case kDecimalZeros:
        case kDecimalBlanks:
            return AlignDecimal(ctx);
        case kOperator:
            return CheckOperator(ctx);
        default:
            return CheckResult::Accepted;
    }
}

CheckResult CheckDate(Context& ctx) {
    std::string& text = ctx.workText;
    // A date word stands as the editor put it into a field of any length.
    const std::string word = FittedText(text, date_text::kLength);
    if (std::find(kDateWords.begin(), kDateWords.end(), word) != kDateWords.end()) {
        return CheckResult::Accepted;
    }
    return NormaliseDate(text) ? JudgeDate(text) : CheckResult::NotInForm;
}

CheckResult CheckMonthYear(Context& ctx) {
    std::string& text = ctx.workText;
    // Judged as typed, without the blanks after it, so that 1/88 in a field of five is taken.
    TrimRight(ctx);
    if (text.size() < 4) return CheckResult::NotInForm;
    if (text.size() == 4) text.insert(0, 1, '0');
    // The separator typed after the month serves for both: 12/88 is judged as 12/01/88.
    text = Mid(text, 0, 3) + "01" + Mid(text, 2, 3);
    const CheckResult result = CheckDate(ctx);
    text = Mid(text, 0, 3) + Mid(text, At(date_text::kYear), 2);
    return result;
}

CheckResult CheckMonthDay(Context& ctx) {
    std::string& text = ctx.workText;
    TrimRight(ctx);  // judged as typed, as for month and year
    if (text.size() < 4) return CheckResult::NotInForm;
    if (text.size() == 4) text.insert(0, 1, '0');
    int year = ctx.platform.clock.Today().year % 100;
    std::string yearDigits{static_cast<char>('0' + year / 10), static_cast<char>('0' + year % 10)};
    text = Mid(text, 0, 5) + text[2] + yearDigits;
    const CheckResult result = CheckDate(ctx);
    text = Mid(text, 0, 5);
    return result;
}

CheckResult CheckDateDigits(Context& ctx) {
    std::string& text = ctx.workText;
    TrimRight(ctx);  // judged as typed, as for month and year
    switch (text.size()) {
        case 4:  // one-digit month and day: 1588 is 010588
            text.insert(0, 1, '0');
            text.insert(2, 1, '0');
            break;
        case 5:
            text.insert(0, 1, '0');
            [[fallthrough]];
        case 6:
            text.insert(4, 1, '-');
            text.insert(2, 1, '-');
            break;
        default:
            return CheckResult::NotInForm;
    }
    const CheckResult result = CheckDate(ctx);
    text = Mid(text, At(date_text::kMonth), 2) + Mid(text, At(date_text::kDay), 2) +
           Mid(text, At(date_text::kYear), 2);
    return result;
}

CheckResult AlignDecimal(Context& ctx) {
    const FieldEntry& field = ctx.form.current;
    const int length = std::max<int>(field.length, 0);
    const int decimals = std::max<int>(field.decimals, 0);
    std::string& text = ctx.workText;
    // Only the first word counts, without the blanks before it; a blank entry counts as 0.
    const std::size_t start = text.find_first_not_of(' ');
    std::string word = start == std::string::npos
                           ? std::string(1, '0')
                           : text.substr(start, text.find(' ', start) - start);
    if (!IsNumberWord(word)) return CheckResult::NotInForm;
    const std::string entered = word;
    if (word.find('.') == std::string::npos) word += '.';
    // Shift the point (1-based position p) onto its place w.
    int p = static_cast<int>(word.find('.')) + 1;
    const int w = decimals == 0 ? length + 1 : std::max(length - decimals, 1);
    const char fill = field.type == field_type::kDecimalZeros ? '0' : ' ';
    for (; p < w; ++p)
        word.insert(0, 1, fill);
    for (; p > w; --p) {
        word.erase(0, 1);
        word.push_back('0');
    }
    word = (word + std::string(Size(length), '0')).substr(0, Size(length));
    if (field.type == field_type::kDecimalZeros && ReadNumber(entered) < 0) {
        if (std::size_t minus = word.find('-'); minus != std::string::npos) {
            word[minus] = '0';
            word[0] = '-';
        }
    }
    text = word;
    return ReadNumber(text) == ReadNumber(entered) ? CheckResult::Accepted
                                                   : CheckResult::DigitsLost;
}

CheckResult CheckOperator(Context& ctx) {
    static constexpr std::string_view kOperators[] = {"= ", "EQ", "GT", "> ", "LT", "< ",
                                                      "GE", ">=", "=>", "LE", "<=", "=<"};
    std::string& text = ctx.workText;
    if (text == " =" || text == " >" || text == " <") text = std::string{text[1], ' '};
    bool known =
        std::find(std::begin(kOperators), std::end(kOperators), text) != std::end(kOperators);
    return known ? CheckResult::Accepted : CheckResult::Unknown;
}

}  // namespace kestrel
