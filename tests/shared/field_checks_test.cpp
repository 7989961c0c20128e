/*
 * Tables of typed text run through CheckField, with the verdict expected for each and the text
 * left in workText when it is accepted. Check() loads a bare field of the wanted type, length and
 * decimals into ctx.form.current and puts one text after another through it, so a table tests one
 * field shape. An accepted text may come back rewritten: dates get dashes and leading zeros,
 * decimals are aligned, operators are moved left. Dates without a year also depend on the harness
 * clock.
 */
#include <gtest/gtest.h>

#include "engine/start_values.hpp"
#include "shared/field_convert.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

// The checks run on leaving a field: CheckField on the loaded field's type and length, and the
// reason it gives for a refusal.
class FieldChecks : public ::testing::Test {
protected:
    FieldChecks() : ctx(harness.Start()) { SetStartValues(ctx.st); }

    struct Case {
        std::string text;
        CheckResult result;
        std::string stored;  // WorkText after an accepted check
    };

    void Check(int type, int length, int decimals, const std::vector<Case>& cases) {
        // Starts from an empty entry so that nothing set by an earlier call for another type
        // carries over.
        ctx.form.current = FieldEntry{};
        ctx.form.current.type = static_cast<std::int16_t>(type);
        ctx.form.current.length = static_cast<std::int16_t>(length);
        ctx.form.current.decimals = static_cast<std::int16_t>(decimals);
        for (const Case& c : cases) {
            ctx.workText = c.text;
            EXPECT_EQ(CheckField(ctx), c.result) << "type " << type << ": \"" << c.text << '"';
            // After a refusal workText is not looked at, which is why refused cases carry an empty
            // stored text.
            if (IsAccepted(c.result)) {
                EXPECT_EQ(ctx.workText, c.stored) << '"' << c.text << '"';
            }
        }
    }

    // Declared before ctx, which is built from harness.Start(): members are initialised in this
    // order.
    testing::SuiteHarness harness;  // today is 06-01-1989
    Context ctx;
};

constexpr CheckResult kOk = CheckResult::Accepted;
constexpr CheckResult kNotInForm = CheckResult::NotInForm;
constexpr CheckResult kNoSuchDate = CheckResult::NoSuchDate;
constexpr CheckResult kMixedSeparators = CheckResult::MixedSeparators;
constexpr CheckResult kDigitsLost = CheckResult::DigitsLost;
constexpr CheckResult kUnknown = CheckResult::Unknown;

TEST_F(FieldChecks, DatesAreCheckedAndStoredWithDashes) {
    // The day is held against its month and year: 88 and 00 have a February 29th, 89 has none.
    // Month and day may have one digit, or a blank before it, and are stored with two, but the
    // year needs both digits.
    Check(6, 8, 0,
          {
              {"02-29-88", kOk, "02-29-88"},
              {"02-29-89", kNoSuchDate, ""},
              {"02-29-00", kOk, "02-29-00"},
              {"04-31-88", kNoSuchDate, ""},
              {"12-31-88", kOk, "12-31-88"},
              {"12-32-88", kNoSuchDate, ""},
              {"13-01-88", kNoSuchDate, ""},
              {"00-10-88", kNoSuchDate, ""},
              {"12/25/88", kOk, "12-25-88"},
              {"12.25.88", kOk, "12-25-88"},
              {"12/25-88", kMixedSeparators, ""},
              {"12-25.88", kMixedSeparators, ""},
              {"122588  ", kOk, "12-25-88"},
              {"1/5/88  ", kOk, "01-05-88"},
              {"1/15/88 ", kOk, "01-15-88"},
              {"12/5/88 ", kOk, "12-05-88"},
              {"12/ 5/88", kOk, "12-05-88"},
              {"DNA     ", kOk, "DNA     "},
              {"NEVER   ", kOk, "NEVER   "},
              {"UNKNOWN ", kOk, "UNKNOWN "},
              {"PRESENT ", kOk, "PRESENT "},
              {"12-2    ", kNotInForm, ""},
              {"1/5     ", kNotInForm, ""},
              {"        ", kNotInForm, ""},
              {"1/5/8   ", kNotInForm, ""},
              // A part that only starts with a digit is not a number of the date: "5 " would
              // be stored as 50.
              {"12-5 -88", kNotInForm, ""},
              {"1--5--88", kNotInForm, ""},
          });
    // In a field of 10 the date comes back as 8 characters, while a word keeps its blanks.
    Check(6, 10, 0, {{"NEVER     ", kOk, "NEVER     "}, {"1/5/88    ", kOk, "01-05-88"}});
    // Three positions hold DNA whole; a cut-off UNKNOWN is no word.
    Check(6, 3, 0, {{"DNA", kOk, "DNA"}, {"UNK", kNotInForm, ""}});
}

TEST_F(FieldChecks, MonthYearMonthDayAndSixDigitDates) {
    // Month and year: 13 fails as a month, and a year of one digit is not in form.
    Check(7, 5, 0,
          {
              {"12/88", kOk, "12-88"},
              {"01/80", kOk, "01-80"},
              {"12.88", kOk, "12-88"},
              {"1/88 ", kOk, "01-88"},
              {"13/88", kNoSuchDate, ""},
              {"1/8  ", kNotInForm, ""},
          });
    // Month and day: here the day needs two digits, so 1/15 passes and 1/5 does not. The 29th of
    // February fails because the harness year is 1989.
    Check(9, 5, 0,
          {
              {"12/25", kOk, "12-25"},
              {"1/15 ", kOk, "01-15"},
              {"02/29", kNoSuchDate, ""},
              {"02/30", kNoSuchDate, ""},
              {"1/5  ", kNotInForm, ""},
          });
    // Without separators, five digits are split as 1, 25, 88 and four as 1, 5, 88; three are too
    // few. Blanks before or after the digits do not count.
    Check(8, 6, 0,
          {
              {"122588", kOk, "122588"},
              {"12588 ", kOk, "012588"},
              {"1588  ", kOk, "010588"},
              {" 12588", kOk, "012588"},
              {"022989", kNoSuchDate, ""},
              {"1-5-88", kNotInForm, ""},
              {"158", kNotInForm, ""},
          });
}

TEST_F(FieldChecks, FebruaryTheTwentyNinthFollowsTodaysYear) {
    // 1988 and 2000 are both leap years, the second by the rule for centuries divisible by 400.
    harness.clock.Set({1988, 6, 1}, {});
    Check(9, 5, 0, {{"02/29", kOk, "02-29"}});
    harness.clock.Set({2000, 1, 1}, {});
    Check(9, 5, 0, {{"2/29 ", kOk, "02-29"}});
}

TEST_F(FieldChecks, DecimalTextIsAlignedOnItsPoint) {
    // Length 7 with 3 decimals leaves three places before the point. 14.25 becomes 014.250, while
    // 1466.5 needs a fourth place and 14.2555 a fourth decimal; both are refused rather than cut.
    // A minus sign takes one of the three places, so -5.5 gives -05.500.
    Check(10, 7, 3,
          {
              {"14.25  ", kOk, "014.250"},
              {"146    ", kOk, "146.000"},
              {"1466.5 ", kDigitsLost, ""},
              {"14.2555", kDigitsLost, ""},
              {"       ", kOk, "000.000"},
              {"-5.5   ", kOk, "-05.500"},
              {" 14.25 ", kOk, "014.250"},
              {"14.25 9", kOk, "014.250"},
              {".5     ", kOk, "000.500"},
              // Only a number is taken: these would read as 5 and 1.2.
              {"5-5    ", kNotInForm, ""},
              {"1.2.3  ", kNotInForm, ""},
              {"-      ", kNotInForm, ""},
          });
    // Same alignment, but with blanks instead of leading zeros and the minus directly before the
    // number.
    Check(11, 7, 3,
          {
              {"14.25  ", kOk, " 14.250"},
              {"146    ", kOk, "146.000"},
              {"1466.5 ", kDigitsLost, ""},
              {"       ", kOk, "  0.000"},
              {"-5.5   ", kOk, " -5.500"},
          });
    // Without decimals no point is stored, so the five positions are digits and a sixth digit is
    // refused.
    Check(10, 5, 0, {{"25   ", kOk, "00025"}, {"123456", kDigitsLost, ""}});
    Check(11, 5, 0, {{"12   ", kOk, "   12"}, {"0    ", kOk, "    0"}});
}

TEST_F(FieldChecks, OperatorWords) {
    std::vector<Case> cases;
    for (std::string word :
         {"= ", "EQ", "GT", "> ", "LT", "< ", "GE", ">=", "=>", "LE", "<=", "=<"}) {
        cases.push_back({word, kOk, word});
    }
    // A sign typed in the second position is moved to the first; lower case and half words are
    // unknown.
    cases.insert(cases.end(), {{" =", kOk, "= "},
                               {" >", kOk, "> "},
                               {" <", kOk, "< "},
                               {"eq", kUnknown, ""},
                               {"==", kUnknown, ""},
                               {"  ", kUnknown, ""},
                               {"E ", kUnknown, ""}});
    Check(13, 2, 0, cases);
}

TEST_F(FieldChecks, TypesWithoutACheckAcceptTheTextUnchanged) {
    // The text mixes a digit, a letter and signs and ends in a blank, so a change or a trimming
    // would show.
    for (int type : {0, 1, 2, 3, 4, 5, 12, 20, 21}) {
        Check(type, 5, 0, {{"1x-? ", kOk, "1x-? "}});
    }
}

}  // namespace
}  // namespace kestrel
