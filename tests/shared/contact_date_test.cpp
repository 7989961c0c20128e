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

}  // namespace
}  // namespace kestrel
