/*
 * Pins the names and exact bytes of section files. A name puts one literal 0 before the number
 * rather than padding it, so section 10 gives 010. A text opens with its entry count, even when
 * zero, and then gives each quoted key and its number.
 */
#include "engine/section_file.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(SectionFile, IsNamedWithALeadingZeroBeforeTheSectionNumber) {
    EXPECT_EQ(SectionFileName(1), "QXKEY01.key");
    EXPECT_EQ(SectionFileName(9), "QXKEY09.key");
    EXPECT_EQ(SectionFileName(10), "QXKEY010.key");
}

TEST(SectionFile, WritesItsEntriesInTheLayoutOfTheSort) {
    const std::vector<SortEntry> contacts{{"        ", 1}, {"  1AWW  ", 1234}};
    EXPECT_EQ(SectionFileText(contacts, kIndexSortText),
              " 2 \r\n\"        \"\r\n 1 \r\n\"  1AWW  \"\r\n 1234 \r\n");
    // The quoted key of 12 characters, blanks to column 14, the number's blank in column 15.
    const std::vector<SortEntry> dates{{"8906011405", 17}};
    EXPECT_EQ(SectionFileText(dates, kDateSortText), " 1 \r\n\"8906011405\"   17 \r\n");
    EXPECT_EQ(SectionFileText({}, kIndexSortText), " 0 \r\n");
}

}  // namespace
}  // namespace kestrel
