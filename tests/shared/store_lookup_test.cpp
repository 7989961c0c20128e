// One contact's entry read out of the extension store without decoding the others: the last
// entry of the record counts, the others' bodies are not checked, its own is, and a store whose
// blocks do not follow one another is damaged whatever is asked.
#include <gtest/gtest.h>

#include "shared/field_store.hpp"

namespace kestrel {
namespace {

TEST(StoreLookup, OneRecordsEntryIsReadAndCheckedAlone) {
    const std::string header = EncodeStoreHeader();
    const std::string first = EncodeStoreEntry({2, 11, {{"GRIDSQUARE", "", "FN31"}}});
    const std::string other = EncodeStoreEntry({3, 12, {{"DXCC", "N", "291"}}});
    const std::string last = EncodeStoreEntry({2, 13, {{"GRIDSQUARE", "", "FN32"}}});
    std::string otherBroken = other;
    otherBroken[40] ^= 1;
    std::string lastBroken = last;
    lastBroken[40] ^= 1;
    struct Case {
        const char* what;
        std::string bytes;
        bool damaged;
    };
    const Case cases[] = {
        {"sound", header + first + other + last, false},
        {"another record's body broken", header + first + otherBroken + last, true},
        {"its own body broken", header + first + other + lastBroken, true},
        {"a block that starts no entry", header + first + std::string(kFieldStoreBlock, 'x'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StoreContents one = DecodeFieldStore(c.bytes, 2);
        const bool ownBroken = c.bytes.find(lastBroken) != std::string::npos;
        const bool blocksBroken =
            c.bytes.find(std::string(kFieldStoreBlock, 'x')) != std::string::npos;
        EXPECT_EQ(one.damage.has_value(), ownBroken || blocksBroken);
        EXPECT_EQ(DecodeFieldStore(c.bytes).damage.has_value(), c.damaged);
        if (one.damage) continue;
        ASSERT_EQ(one.entries.size(), 1u) << "the others are not decoded";
        EXPECT_EQ(one.entries.at(2).fingerprint, 13u);
        EXPECT_EQ(one.entries.at(2).fields.at(0).value, "FN32");
    }
}

}  // namespace
}  // namespace kestrel
