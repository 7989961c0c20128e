/*
 * Moves field values between the editable text in ctx.workText, the bytes in ctx.st.recordWork and
 * the screen. WriteField and ReadField are tested as a pair: text goes into the record, the stored
 * bytes are compared, and the text read back shows the form the value takes. ShowField prints
 * workText through a picture made from the field's length, decimals and alignment. All three work
 * on the field in ctx.form.current, so Load() has to come first.
 */
#include "shared/field_convert.hpp"

#include <gtest/gtest.h>

#include "engine/start_values.hpp"
#include "shared/binary_fields.hpp"
#include "shared/screen.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

class FieldConvert : public ::testing::Test {
protected:
    FieldConvert() : ctx(harness.Start()) { SetStartValues(ctx.st); }

    // Loads a field at record position 10 whose value stands at row 3, column 10.
    void Load(int type, int length, int decimals = 0, int alignRight = 1, int position = 10) {
        FieldEntry& field = ctx.form.current;
        field.type = static_cast<std::int16_t>(type);
        field.length = static_cast<std::int16_t>(length);
        field.decimals = static_cast<std::int16_t>(decimals);
        field.alignRight = static_cast<std::int16_t>(alignRight);
        field.position = static_cast<std::int16_t>(position);
        field.row = 3;
        // The label takes columns 2 to 6, and the tests find the value at 10.
        field.column = 2;
        field.labelLength = 5;
    }

    // Positions count from 1, string indexes from 0: position 10 with width 2 takes indexes 9 and
    // 10.
    std::string Stored(int position, int width) const {
        return ctx.st.recordWork.substr(static_cast<std::size_t>(position - 1),
                                        static_cast<std::size_t>(width));
    }

    testing::SuiteHarness harness;
    Context ctx;
};

TEST_F(FieldConvert, IntegersAreRoundedAndHeldTo16Bits) {
    // Halves round away from zero (2.5 to 3, -2.5 to -3), and values beyond the 16-bit range stop
    // at its ends instead of wrapping. A blank inside the text ends the number, so "1 4" is 1. A
    // value read back has a blank where a minus would stand.
    struct Case {
        std::string text;
        std::int16_t stored;
        std::string read;
    } cases[] = {
        {"25", 25, " 25"},
        {"-3", -3, "-3"},
        {"40000", 32767, " 32767"},
        {"-40000", -32768, "-32768"},
        {"2.5", 3, " 3"},
        {"-2.5", -3, "-3"},
        {"2.49", 2, " 2"},
        {"1 4", 1, " 1"},
        {"", 0, " 0"},
    };
    Load(1, 6);
    for (const Case& c : cases) {
        ctx.workText = c.text;
        WriteField(ctx);
        EXPECT_EQ(Stored(10, 2), EncodeInteger16(c.stored)) << c.text;
        ReadField(ctx);
        EXPECT_EQ(ctx.workText, c.read) << c.text;
    }
}

TEST_F(FieldConvert, FloatingValuesReadAsTextThatWritesBackTheSameBytes) {
    // 1.7e38 and 3e-39 lie close to the ends of the range this binary format can hold, and a third
    // has no exact form in it.
    for (double value : {0.0, 14.07, 0.5, -2.5, 1.0 / 3, 1e20, -1e-6, 1.7e38, 3e-39}) {
        for (int type : {2, 3}) {
            Load(type, 10);
            std::string bytes =
                type == 2 ? EncodeMbfSingle(static_cast<float>(value)) : EncodeMbfDouble(value);
            ctx.st.recordWork.replace(9, bytes.size(), bytes);
            ReadField(ctx);
            // No exponent may appear, so 1e20 has to be written out in digits.
            EXPECT_EQ(ctx.workText.find_first_of("Ee"), std::string::npos) << ctx.workText;
            // Blanks the record, so the bytes compared below can come only from WriteField.
            ctx.st.recordWork = std::string(255, ' ');
            WriteField(ctx);
            EXPECT_EQ(Stored(10, static_cast<int>(bytes.size())), bytes)
                << "type " << type << " " << value << " read as " << ctx.workText;
        }
    }
    Load(2, 10);
    ctx.workText = "14.07";
    WriteField(ctx);
    ReadField(ctx);
    EXPECT_EQ(ctx.workText, " 14.07") << "the shortest digits of a single";
    ctx.workText = "-0.5";
    WriteField(ctx);
    ReadField(ctx);
    EXPECT_EQ(ctx.workText, "-.5");
}

TEST_F(FieldConvert, TextIsPaddedOrCutAndStaysInsideTheRecord) {
    Load(4, 5);
    ctx.workText = "ab";
    WriteField(ctx);
    EXPECT_EQ(Stored(10, 6), "ab    ");
    ctx.workText = "abcdefg";
    WriteField(ctx);
    // Positions 9 and 15, on either side of the field, keep their blanks.
    EXPECT_EQ(Stored(9, 7), " abcde ");

    // Positions 253 to 257 run past the record's 255 bytes: three characters are stored, the rest
    // is dropped, and reading fills up with blanks to the length of 5.
    Load(4, 5, 0, 1, 253);
    ctx.workText = "xyzuv";
    WriteField(ctx);
    EXPECT_EQ(ctx.st.recordWork.size(), 255u);
    EXPECT_EQ(Stored(253, 3), "xyz");
    ReadField(ctx);
    EXPECT_EQ(ctx.workText, "xyz  ");
}

TEST_F(FieldConvert, NumbersAreShownThroughTheirPicture) {
    // For numbers the last place shown holds the sign, so length 7 gives 8 columns. 2.675 and
    // 1.005 round up although their nearest doubles lie just below the half. 999.9996 rounds to
    // 1000.000, which needs a fourth integer place, so stars appear. A value that rounds to zero
    // loses its minus.
    struct Case {
        int type, length, decimals, alignRight;
        std::string text, shown;
    } cases[] = {
        {2, 7, 3, 1, "5.5", "  5.500 "},
        {2, 7, 3, 0, "5.5", " 5.500  "},
        {2, 7, 3, 1, "-5.5", "  5.500-"},
        {2, 7, 3, 0, "12.5", " 12.500 "},
        {2, 7, 3, 0, "-12.5", " 12.500-"},
        {2, 7, 3, 0, "-123.4", "123.400-"},
        {2, 7, 3, 1, ".5", "  0.500 "},
        {2, 7, 3, 1, "-0.0004", "  0.000 "},
        {2, 7, 2, 1, "2.675", "   2.68 "},
        {2, 7, 2, 1, "1.005", "   1.01 "},
        {2, 7, 2, 1, "-2.675", "   2.68-"},
        {1, 5, 0, 1, " 25", "   25 "},
        {1, 5, 0, 0, " 25", " 25   "},
        {1, 5, 0, 1, "2.5", "    3 "},
        {1, 5, 0, 1, "99999", "99999 "},
        // More integer places than the picture has: the picture says so.
        {2, 7, 3, 1, "12345.6", "********"},
        {2, 7, 3, 0, "1234", "********"},
        {2, 7, 3, 1, "999.9996", "********"},
        {1, 5, 0, 1, "123456", "******"},
        // No integer places at all: only a value below 1 fits.
        {2, 2, 3, 1, ".5", ".500 "},
        {2, 2, 3, 1, "5", "*****"},
        // Text types show the field's characters.
        {4, 5, 0, 1, "ab", "ab   "},
        {10, 3, 0, 1, "abcdef", "abc"},
    };
    for (const Case& c : cases) {
        // Dots around the value reveal writing too far: the column before it and the one after it
        // must still hold a dot.
        PrintAt(ctx, 3, 1, std::string(80, '.'));
        Load(c.type, c.length, c.decimals, c.alignRight);
        ctx.workText = c.text;
        ShowField(ctx);
        EXPECT_EQ(harness.Text(3, 10, static_cast<int>(c.shown.size()) + 1), c.shown + ".")
            << c.text;
        EXPECT_EQ(harness.Text(3, 9, 1), ".");
    }
}

}  // namespace
}  // namespace kestrel
