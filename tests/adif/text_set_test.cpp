#include "adif/text_set.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel {
namespace {

// Texts alike but for one byte, of every length up to past a block, the empty one among them:
// each is in the set once, through many growths of the table (to more than one page of it), and
// nothing else is.
TEST(TextSet, HoldsEachTextOnceThroughGrowth) {
    TextSet set;
    std::vector<std::string> texts = {"", std::string(3 << 20, 'x')};
    for (int i = 0; i < 40000; ++i)
        texts.push_back("W1AW|01-02-24" + std::to_string(i) + std::string(i % 300, ' '));
    for (const std::string& text : texts)
        EXPECT_TRUE(set.Insert(text)) << text.size();
    for (const std::string& text : texts) {
        EXPECT_FALSE(set.Insert(text)) << text.size();
        EXPECT_TRUE(set.Contains(text)) << text.size();
    }
    EXPECT_EQ(set.Size(), texts.size());
    for (const char* absent : {"W1AW|01-02-24", "W1AW|01-02-2440000", " ", "w1aw|01-02-240"})
        EXPECT_FALSE(set.Contains(absent)) << absent;

    set.Release();
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_FALSE(set.Contains(""));
    set.Reserve(10);
    EXPECT_TRUE(set.Insert("again"));
    EXPECT_TRUE(set.Contains("again"));
}

}  // namespace
}  // namespace kestrel
