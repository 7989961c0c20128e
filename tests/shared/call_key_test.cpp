#include "shared/call_key.hpp"

#include <gtest/gtest.h>

#include "shared/record_layout.hpp"

namespace kestrel {
namespace {

TEST(CallKey, RearrangesDistrictSuffixAndPrefix) {
    struct Case {
        const char* call;
        bool findMode;
        const char* key;
    } cases[] =
        {
            {"W8XYZ", false, "  8XYZ W"},   // one-letter prefix
            {"G3ABC", false, "F 3ABC G"},   // foreign
            {"WA8XYZ", false, "  8XYZWA"},  // two-letter prefix
            {"K0ABC", false, "  :ABC K"},   // district 0 sorts after 9
            {"N9ABC", false, "  9ABC N"},
            {"AA2XYZ", false, "  2XYZAA"},  // AA to AL are United States prefixes
            {"AL7ABC", false, "  7ABCAL"},
            {"AM7ABC", false, "F 7ABCAM"},
            {"VE3ABC", false, "F 3ABCVE"},
            {"3DA0XY", false, "F 3DA   "},  // digit in position 1: shifted, the cut end blanked
            {"HBX0AB", false, "F HBX:AB"},  // district digit in position 4: not rearranged
            {"W8XY/M", false, "  8XY  W"},  // a non-letter in position 6 becomes a blank
            {"W8X", false, "  8X   W"},
            {"8XYZ", true, "  8XYZ  "},  // found without prefix: United States class
            {"8XYZ", false, "F 8XYZ  "},
            {"8XY", true, "  8XY   "},
            {"G3ABC", true, "F 3ABC G"},
            {"", false, "F       "},
            {"QBCDEF", false, "F QBCDEF"},  // no digit at all
        };
    for (const Case& c : cases) {
        EXPECT_EQ(CallKey(c.call, c.findMode), c.key) << c.call << (c.findMode ? " (find)" : "");
    }
}

TEST(CallKey, BuildCallKeyWritesTheKeyOfTheRecordAndNothingElse) {
    std::string record(contact_record::kLength, '.');
    PutField(record, contact_record::kStation, "W8XYZ");
    std::string expected = record;
    PutField(expected, contact_record::kCallKey, "  8XYZ W");
    BuildCallKey(record, "A");
    EXPECT_EQ(record, expected);
    EXPECT_LT(CallKey("W9ABC", false), CallKey("W0ABC", false));
    EXPECT_LT(CallKey("W0ABC", false), CallKey("G3ABC", false));
}

}  // namespace
}  // namespace kestrel
