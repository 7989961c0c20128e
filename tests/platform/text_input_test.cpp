/*
 * Checks how numbers and strings are read from text and how numbers are written to it. ReadNumber
 * and NumberText each convert one value, while a TextItemReader walks through a text item by item,
 * so the order of its calls decides what each one gets.
 */
#include <gtest/gtest.h>

#include "platform/number_text.hpp"
#include "platform/text_items.hpp"

namespace kestrel {
namespace {

TEST(ReadNumber, FollowsTheTextToNumberRule) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"  25", 25}, {"-5.5", -5.5}, {"+7", 7},       {"14.250", 14.25}, {"1.2.3", 1.2},
        {"", 0},      {"   ", 0},     {"abc", 0},      {"-", 0},          {".5", 0.5},
        {"12ab", 12}, {"1 5", 1},     {"\0\0\0\0", 0}, {" 8x", 8},        {"007", 7},
    };
    // Reading stops at the first character that cannot continue the number: "1.2.3" gives 1.2 and
    // "1 5" gives 1. Text with no number at its start gives 0, not an error.
    for (const Case& c : cases)
        EXPECT_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, GivesTheBasicForm) {
    EXPECT_EQ(NumberText(5), " 5");
    EXPECT_EQ(NumberText(-5), "-5");
    EXPECT_EQ(NumberText(0), " 0");
    EXPECT_EQ(NumberText(0.5), " .5");
    EXPECT_EQ(NumberText(-14.25), "-14.25");
    EXPECT_EQ(NumberText(9999), " 9999");
    EXPECT_EQ(NumberText(0.1), " .1");
}

TEST(TextItemReader, ReadsItemsAcrossLineEndsWithQuotesAndCommas) {
    // A doubled quote is no escape here: the second quote closes "a, " and opens nothing, so b" is
    // the next item.
    TextItemReader reader(" 1 , -2 3\r\n 4 \"a, \"\"b\" plain text ,\"x\"\n");
    EXPECT_EQ(reader.ReadNumber(), 1);
    EXPECT_EQ(reader.ReadNumber(), -2);
    EXPECT_EQ(reader.ReadNumber(), 3);
    EXPECT_EQ(reader.ReadNumber(), 4);
    EXPECT_EQ(reader.ReadString(), "a, ");
    EXPECT_EQ(reader.ReadString(), "b");
    EXPECT_EQ(reader.ReadString(), "plain text");
    EXPECT_EQ(reader.ReadString(), "x");
    EXPECT_EQ(reader.ReadString(), std::nullopt);
    EXPECT_EQ(reader.ReadNumber(), std::nullopt);
}

TEST(TextItemReader, AnUnclosedQuoteEndsAtTheLineEnd) {
    TextItemReader reader("\"open\n 5");
    EXPECT_EQ(reader.ReadString(), "open");
    EXPECT_EQ(reader.ReadNumber(), 5);
}

}  // namespace
}  // namespace kestrel
