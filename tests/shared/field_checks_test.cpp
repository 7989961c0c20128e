#include <gtest/gtest.h>

#include "engine/start_values.hpp"
#include "shared/field_convert.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

// The checks run on leaving a field: CheckField on the loaded field's type and length.
class FieldChecks : public ::testing::Test {
protected:
    FieldChecks() : ctx(harness.Start()) { SetStartValues(ctx.st); }

    struct Case {
        std::string text;
        int result;
        std::string stored;  // WorkText after an accepted check
    };

    void Check(int type, int length, int decimals, const std::vector<Case>& cases) {
        ctx.form.current = FieldEntry{};
        ctx.form.current.type = static_cast<std::int16_t>(type);
        ctx.form.current.length = static_cast<std::int16_t>(length);
        ctx.form.current.decimals = static_cast<std::int16_t>(decimals);
        for (const Case& c : cases) {
            ctx.workText = c.text;
            ctx.checkResult = 0;
            CheckField(ctx);
            EXPECT_EQ(ctx.checkResult, c.result) << "type " << type << ": \"" << c.text << '"';
            if (c.result == 1) {
                EXPECT_EQ(ctx.workText, c.stored) << '"' << c.text << '"';
            }
        }
    }

    testing::SuiteHarness harness;  // today is 06-01-1989
    Context ctx;
};

constexpr int kRejected = 2;

TEST_F(FieldChecks, DatesAreCheckedAndStoredWithDashes) {
    Check(6, 8, 0,
          {
              {"02-29-88", 1, "02-29-88"},
              {"02-29-89", kRejected, ""},
              {"02-29-00", 1, "02-29-00"},
              {"04-31-88", kRejected, ""},
              {"12-31-88", 1, "12-31-88"},
              {"12-32-88", kRejected, ""},
              {"13-01-88", kRejected, ""},
              {"00-10-88", kRejected, ""},
              {"12/25/88", 1, "12-25-88"},
              {"12.25.88", 1, "12-25-88"},
              {"12/25-88", kRejected, ""},
              {"12-25.88", kRejected, ""},
              {"122588  ", 1, "12-25-88"},
              {"1/5/88  ", 1, "01-05-88"},
              {"1/15/88 ", 1, "01-15-88"},
              {"12/5/88 ", 1, "12-05-88"},
              {"12/ 5/88", 1, "12-05-88"},
              {"DNA     ", 1, "DNA     "},
              {"NEVER   ", 1, "NEVER   "},
              {"UNKNOWN ", 1, "UNKNOWN "},
              {"PRESENT ", 1, "PRESENT "},
              {"12-2    ", kRejected, ""},
              {"1/5     ", kRejected, ""},
              {"        ", kRejected, ""},
              {"1/5/8   ", kRejected, ""},
              // A part that only starts with a digit is not a number of the date: "5 " would
              // be stored as 50.
              {"12-5 -88", kRejected, ""},
              {"1--5--88", kRejected, ""},
          });
    Check(6, 10, 0, {{"NEVER     ", 1, "NEVER     "}, {"1/5/88    ", 1, "01-05-88"}});
    Check(6, 3, 0, {{"DNA", 1, "DNA"}, {"UNK", kRejected, ""}});
}

TEST_F(FieldChecks, MonthYearMonthDayAndSixDigitDates) {
    Check(7, 5, 0,
          {
              {"12/88", 1, "12-88"},
              {"01/80", 1, "01-80"},
              {"12.88", 1, "12-88"},
              {"1/88 ", 1, "01-88"},
              {"13/88", kRejected, ""},
              {"1/8  ", kRejected, ""},
          });
    Check(9, 5, 0,
          {
              {"12/25", 1, "12-25"},
              {"1/15 ", 1, "01-15"},
              {"02/29", kRejected, ""},
              {"02/30", kRejected, ""},
              {"1/5  ", kRejected, ""},
          });
    Check(8, 6, 0,
          {
              {"122588", 1, "122588"},
              {"12588 ", 1, "012588"},
              {"1588  ", 1, "010588"},
              {" 12588", 1, "012588"},
              {"022989", kRejected, ""},
              {"1-5-88", kRejected, ""},
              {"158", kRejected, ""},
          });
}

TEST_F(FieldChecks, FebruaryTheTwentyNinthFollowsTodaysYear) {
    harness.clock.Set({1988, 6, 1}, {});
    Check(9, 5, 0, {{"02/29", 1, "02-29"}});
    harness.clock.Set({2000, 1, 1}, {});
    Check(9, 5, 0, {{"2/29 ", 1, "02-29"}});
}

TEST_F(FieldChecks, DecimalTextIsAlignedOnItsPoint) {
    Check(10, 7, 3,
          {
              {"14.25  ", 1, "014.250"},
              {"146    ", 1, "146.000"},
              {"1466.5 ", kRejected, ""},
              {"14.2555", kRejected, ""},
              {"       ", 1, "000.000"},
              {"-5.5   ", 1, "-05.500"},
              {" 14.25 ", 1, "014.250"},
              {"14.25 9", 1, "014.250"},
              {".5     ", 1, "000.500"},
              // Only a number is taken: these would read as 5 and 1.2.
              {"5-5    ", kRejected, ""},
              {"1.2.3  ", kRejected, ""},
              {"-      ", kRejected, ""},
          });
    Check(11, 7, 3,
          {
              {"14.25  ", 1, " 14.250"},
              {"146    ", 1, "146.000"},
              {"1466.5 ", kRejected, ""},
              {"       ", 1, "  0.000"},
              {"-5.5   ", 1, " -5.500"},
          });
    Check(10, 5, 0, {{"25   ", 1, "00025"}, {"123456", kRejected, ""}});
    Check(11, 5, 0, {{"12   ", 1, "   12"}, {"0    ", 1, "    0"}});
}

TEST_F(FieldChecks, OperatorWords) {
    std::vector<Case> cases;
    for (std::string word :
         {"= ", "EQ", "GT", "> ", "LT", "< ", "GE", ">=", "=>", "LE", "<=", "=<"}) {
        cases.push_back({word, 1, word});
    }
    cases.insert(cases.end(), {{" =", 1, "= "},
                               {" >", 1, "> "},
                               {" <", 1, "< "},
                               {"eq", kRejected, ""},
                               {"==", kRejected, ""},
                               {"  ", kRejected, ""},
                               {"E ", kRejected, ""}});
    Check(13, 2, 0, cases);
}

TEST_F(FieldChecks, TypesWithoutACheckAcceptTheTextUnchanged) {
    for (int type : {0, 1, 2, 3, 4, 5, 12, 20, 21}) {
        Check(type, 5, 0, {{"1x-? ", 1, "1x-? "}});
    }
}

}  // namespace
}  // namespace kestrel
