/*
 * Checks the text AdifWriter puts on a stream and the moment it gets there. Field adds tagged
 * values and EndRecord closes the line with EOR, while the bytes stay in the writer's buffer until
 * it fills, Flush is called or the writer ends. The tests therefore read the stream only after a
 * Flush or after the block holding the writer has closed.
 */
#include "adif/adif_writer.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kestrel {
namespace {

TEST(AdifWriter, WritesTheHeaderAndOneLinePerRecord) {
    std::ostringstream out;
    AdifWriter writer(out);
    // Single digits are padded: 9, 5, 7 come out as 090507.
    writer.WriteHeader({"1.2", {2025, 6, 1}, 9, 5, 7});
    writer.Field("CALL", "W1AW");
    // An empty value leaves no tag at all, so COMMENT follows CALL directly.
    writer.Field("NAME", "");
    writer.Field("COMMENT", "5 W into a dipole");
    writer.EndRecord();
    writer.Field("CALL", "K1AB");
    writer.EndRecord();
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(out.str(),
              "ADIF export of the Kestrel logbook\r\n"
              "<ADIF_VER:5>3.1.4\r\n"
              "<PROGRAMID:7>KESTREL\r\n"
              "<PROGRAMVERSION:3>1.2\r\n"
              "<CREATED_TIMESTAMP:15>20250601 090507\r\n"
              "<EOH>\r\n"
              "<CALL:4>W1AW <COMMENT:17>5 W into a dipole <EOR>\r\n"
              "<CALL:4>K1AB <EOR>\r\n");
}

TEST(AdifWriter, BuffersUntilFlushedAndReportsAFailedStream) {
    std::ostringstream out;
    {
        AdifWriter writer(out);
        writer.Field("CALL", "W1AW");
        writer.EndRecord();
        EXPECT_EQ(out.str(), "") << "a small file is written at once at the end";
    }
    EXPECT_EQ(out.str(), "<CALL:4>W1AW <EOR>\r\n") << "written when the writer ends";
    std::ostringstream failed;
    failed.setstate(std::ios::badbit);
    AdifWriter writer(failed);
    writer.Field("CALL", "W1AW");
    EXPECT_FALSE(writer.Flush());
}

TEST(AdifWriter, FieldsOfAnySizeComeOutWholeAcrossItsBuffer) {
    std::ostringstream out;
    std::string expected;
    {
        AdifWriter writer(out);
        // Enough records that the buffer fills many times, each at another place of a field,
        // and values longer than the whole buffer among them.
        for (int record = 0; record < 400; ++record) {
            // Record 0 has length 0, so its COMMENT is left out; record 3 has 300003 bytes.
            const std::string value(
                static_cast<std::size_t>(record % 7 == 3 ? 300000 + record : record * 37),
                static_cast<char>('a' + record % 26));
            writer.Field("COMMENT", value);
            writer.Field("APP_X_TYPED", "7", "N");
            writer.EndRecord();
            expected +=
                (value.empty() ? ""
                               : "<COMMENT:" + std::to_string(value.size()) + ">" + value + " ") +
                "<APP_X_TYPED:1:N>7 <EOR>\r\n";
        }
    }
    // EXPECT_EQ would print both strings on failure, millions of bytes.
    EXPECT_TRUE(out.str() == expected) << "the output differs from the fields given";
}

}  // namespace
}  // namespace kestrel
