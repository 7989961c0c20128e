/*
 * Checks the lookup from a two-character code to its row in the state table, where a code that is
 * not found gives the end row.
 */
#include "shared/state_table.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(StateTable, FindsCodesFromTheTopAndEndsAtTheEndRow) {
    EXPECT_EQ(StateTable()[FindStateRow("AL")].name, "Alabama");
    EXPECT_EQ(StateName20(FindStateRow("NY")), "New York            ");
    EXPECT_EQ(StateTable()[FindStateRow("  ")].name, "FOREIGN");
    EXPECT_TRUE(IsEndRow(FindStateRow("??")));
    EXPECT_TRUE(IsEndRow(FindStateRow("ZZ")));
    EXPECT_TRUE(IsEndRow(FindStateRow("al"))) << "codes compare exactly";
    EXPECT_FALSE(IsEndRow(FindStateRow("WY")));
    for (const char* code : {"", "A", "ALA", " A", "A ", "\x80L", "A\x7f", "\tA"})
        EXPECT_TRUE(IsEndRow(FindStateRow(code))) << code;
    // Each code must lead back to its own row, so a code entered twice would fail here.
    for (int row = 0; row < kStateRows; ++row)
        EXPECT_EQ(FindStateRow(StateTable()[row].code), row) << StateTable()[row].code;
}

}  // namespace
}  // namespace kestrel
