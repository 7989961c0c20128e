#include "shared/contact_date.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(ContactDate, TextHasTwoDigitsForMonthDayAndYear) {
    EXPECT_EQ(ContactDateText({1989, 6, 1}), "06-01-89");
    EXPECT_EQ(ContactDateText({2024, 12, 31}), "12-31-24");
    EXPECT_EQ(ContactDateText({2000, 1, 9}), "01-09-00");
}

TEST(ContactDateValue, OrdersByDateWithTheYearNearestBeforeToday) {
    const CivilDate in1989{1989, 6, 1};
    const CivilDate in2024{2024, 6, 1};
    EXPECT_GT(ContactDateValue("03-01-88", in1989), ContactDateValue("11-15-87", in1989));
    EXPECT_GT(ContactDateValue("01-02-89", in1989), ContactDateValue("12-31-88", in1989));
    EXPECT_GT(ContactDateValue("03-01-24", in2024), ContactDateValue("05-01-98", in2024));
    EXPECT_GT(ContactDateValue("06-01-24", in2024), ContactDateValue("06-01-25", in2024))
        << "a year after today is a century ago";
    EXPECT_LT(ContactDateValue("DNA     ", in1989), ContactDateValue("01-01-00", in1989));
}

// The number is the year (in full), month and day read in this order; a text without six digits
// where they belong reads as those six characters read as a number, what lies past its end as
// blanks.
TEST(ContactDateValue, ReadsYearMonthAndDayOrWhatTheTextGives) {
    const CivilDate in1989{1989, 6, 1};
    const std::pair<std::string_view, double> cases[] = {
        {"01-15-88", 19880115}, {"12-31-89", 19891231}, {"06-02-89", 19890602},
        {"1-15-88 ", 8},        {"01-15", 115},         {"", 0},
        {"DNA     ", 0},        {"01-15-8x", 8},
    };
    for (const auto& [date, value] : cases)
        EXPECT_EQ(ContactDateValue(date, in1989), value) << date;
}

}  // namespace
}  // namespace kestrel
