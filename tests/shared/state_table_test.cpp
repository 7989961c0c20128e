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
}

}  // namespace
}  // namespace kestrel
