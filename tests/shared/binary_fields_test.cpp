/*
 * Checks the number formats of record fields, MBF doubles of 8 bytes, MBF singles of 4 and 16-bit
 * integers, against fixed bytes and by round trips. The fixed bytes matter because a round trip
 * alone would also pass if encoder and decoder shared one wrong layout.
 */
#include "shared/binary_fields.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrel {
namespace {

// Takes ints so that bytes above 0x7F can be written plainly; NULs are kept.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        bytes.push_back(static_cast<char>(v));
    return bytes;
}

TEST(BinaryFields, MbfDoublesHaveThePinnedBytePatterns) {
    // The last byte is the exponent plus 0x80 for a mantissa from 0.5 up to 1, whose leading one
    // is not stored; the sign takes its place. So 10 = 0.625 * 2^4 gives 0x84 and, from binary
    // 0.101, 0x20.
    struct Case {
        double value;
        std::string bytes;
    } cases[] = {
        {1, Bytes({0, 0, 0, 0, 0, 0, 0, 0x81})},     {2, Bytes({0, 0, 0, 0, 0, 0, 0, 0x82})},
        {3, Bytes({0, 0, 0, 0, 0, 0, 0x40, 0x82})},  {0, Bytes({0, 0, 0, 0, 0, 0, 0, 0})},
        {-1, Bytes({0, 0, 0, 0, 0, 0, 0x80, 0x81})}, {0.5, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80})},
        {10, Bytes({0, 0, 0, 0, 0, 0, 0x20, 0x84})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeMbfDouble(c.value), c.bytes) << c.value;
        EXPECT_EQ(DecodeMbfDouble(c.bytes), c.value) << c.value;
    }
}

// The 55 fraction bits of an MBF double are rounded to IEEE's 52, to the nearest and on a tie to
// the even neighbour; a full mantissa rounds up into the next power of two.
TEST(BinaryFields, MbfDoublesRoundTheirLastThreeBitsToNearestEven) {
    // The low three bits of the first byte are the ones to go, so 4 of 8 is the tie. 0x0C is 8 + 4
    // with an odd last bit kept, so it goes up to 0x10, two steps of 2^-52.
    struct Case {
        std::string bytes;
        double value;
    } cases[] = {
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x81}), 2},
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x81}), -2},
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90}), 65536},
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}), std::ldexp(1.0, 127)},
        {Bytes({0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x81}), 2 - std::ldexp(1.0, -52)},
        {Bytes({0x04, 0, 0, 0, 0, 0, 0, 0x81}), 1},                         // tie, even: down
        {Bytes({0x0C, 0, 0, 0, 0, 0, 0, 0x81}), 1 + std::ldexp(1.0, -51)},  // tie, odd: up
        {Bytes({0x05, 0, 0, 0, 0, 0, 0, 0x81}), 1 + std::ldexp(1.0, -52)},  // above half: up
        {Bytes({0x03, 0, 0, 0, 0, 0, 0, 0x81}), 1},                         // below half: down
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeMbfDouble(c.bytes), c.value) << c.value;
    // The largest double below 2 has all 52 fraction bits set; the format's three extra bits stay
    // zero, hence 0xF8.
    const double fullMantissa = std::nextafter(2.0, 0.0);
    EXPECT_EQ(EncodeMbfDouble(fullMantissa),
              Bytes({0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x81}));
}

TEST(BinaryFields, MbfSinglesHaveThePinnedBytePatterns) {
    EXPECT_EQ(EncodeMbfSingle(10), Bytes({0, 0, 0x20, 0x84}));
    EXPECT_EQ(DecodeMbfSingle(Bytes({0, 0, 0x20, 0x84})), 10.0f);
    EXPECT_EQ(EncodeMbfSingle(0), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(EncodeMbfSingle(-3), Bytes({0, 0, 0xC0, 0x82}));
}

TEST(BinaryFields, ValuesRoundTripAndOutOfRangeValuesStayInTheFormat) {
    for (double value : {9999.0, 123456789.0, 14.25, -0.1, 1e30, 1e-30, 3.14159265358979}) {
        EXPECT_EQ(DecodeMbfDouble(EncodeMbfDouble(value)), value) << value;
        EXPECT_EQ(DecodeMbfSingle(EncodeMbfSingle(static_cast<float>(value))),
                  static_cast<float>(value));
    }
    EXPECT_EQ(DecodeMbfDouble(EncodeMbfDouble(1e-300)), 0.0) << "below the format: zero";
    double huge = DecodeMbfDouble(EncodeMbfDouble(1e300));
    EXPECT_TRUE(std::isfinite(huge) && huge > 1e37) << "above the format: its largest value";
    EXPECT_EQ(EncodeMbfDouble(NAN), std::string(8, '\0'));
    // The missing bytes include the exponent, and exponent 0 means zero whatever the mantissa
    // holds.
    EXPECT_EQ(DecodeMbfDouble(std::string(3, '\x7f')), 0.0) << "a short field reads as NULs";
}

TEST(BinaryFields, IntegersAreLittleEndian) {
    EXPECT_EQ(EncodeInteger16(25), Bytes({25, 0}));
    EXPECT_EQ(EncodeInteger16(-2), Bytes({0xFE, 0xFF}));
    // 0x8001 is 32769, less 65536 for the sign.
    EXPECT_EQ(DecodeInteger16(Bytes({0x01, 0x80})), -32767);
    EXPECT_EQ(DecodeInteger16(Bytes({0x05})), 5);
}

}  // namespace
}  // namespace kestrel
