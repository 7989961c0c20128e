/*
 * Feeds small ADIF texts to AdifReader and checks the records, reasons, line numbers and counts it
 * gives back. The table-driven tests go through ReadAll, which calls Next until kEnd and copies
 * each result into an Item, so that a whole file can be compared at once; tests that need the
 * header, the counters or the reuse of one record drive the reader themselves. Two stream buffers
 * stand in for input that a string cannot model: a pipe of unknown size and a field too long to
 * keep in memory. The expected reasons are compared word for word, so rewording a message in the
 * reader means changing it here too.
 */
#include "adif/adif_reader.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace kestrel {
namespace {

using namespace std::string_literals;

// What the reader made of a file: each record as "NAME=value" items, or a broken one's reason.
struct Item {
    ReadStatus status;
    // Counted from 1, at the record's first tag.
    std::size_t line;
    std::vector<std::string> fields;  // "NAME=value"
    // Copied whatever the status, so that a failed check can print why a record expected to be
    // good was refused.
    std::string reason;
};

// Reads in to its end. One record and one reason serve all the calls, as in a real import loop, so
// each result is copied before the next call overwrites it.
std::vector<Item> ReadAll(std::istream& in) {
    AdifReader reader(in);
    std::vector<Item> items;
    AdifRecord record;
    std::string reason;
    // The status is assigned inside the condition, so kEnd stops the loop before an item is made:
    // the end of the file does not count as an item.
    for (ReadStatus status; (status = reader.Next(record, reason)) != ReadStatus::kEnd;) {
        Item item{status, record.line, {}, reason};
        // For a broken record the fields are left empty; the reader's partial result is not part
        // of what the tests compare.
        if (status == ReadStatus::kRecord) {
            for (const AdifField& field : record.fields)
                item.fields.push_back(field.name + "=" + field.value);
        }
        items.push_back(std::move(item));
    }
    return items;
}

// The same for a text in memory. A string stream can seek, so its size can be found out, unlike
// that of PipeBuffer. The items own their strings and outlive the stream.
std::vector<Item> ReadAll(const std::string& text) {
    std::istringstream in(text);
    return ReadAll(in);
}

// A stream that cannot tell its size or seek, as a pipe; it hands out its text in pieces.
class PipeBuffer : public std::streambuf {
public:
    explicit PipeBuffer(std::string text) : text_(std::move(text)) {}

protected:
    // Seeking fails because the seek functions of std::streambuf are not overridden, and their
    // defaults report failure.
    int_type underflow() override {
        if (at_ >= text_.size()) return traits_type::eof();
        // Seven bytes at a time split tags and values at awkward places: "<CALL:4>W1AW<EOR>"
        // arrives as "<CALL:4", ">W1AW<E" and "OR>" with what follows.
        std::size_t count = std::min<std::size_t>(7, text_.size() - at_);
        char* start = text_.data() + at_;
        setg(start, start, start + count);
        at_ += count;
        // to_int_type keeps a byte of 0x80 or more from turning negative and passing for the end
        // of the stream.
        return traits_type::to_int_type(*start);
    }

private:
    std::string text_;
    std::size_t at_ = 0;
};

using Fields = std::vector<std::string>;

// Each text holds exactly one record, however oddly written. Names are expected in the case they
// were written in, and lengths count bytes whatever the data contains: NOTES:10 takes in "a <EOR>
// b " whole, so the marker inside it does not end the record. The texts with NUL bytes need the s
// suffix, since a string made from a plain literal would stop at the first NUL.
TEST(AdifReader, TakesTheFormsOfCommonPrograms) {
    struct Case {
        const char* quirk;
        std::string text;
        Fields fields;  // of the one record expected
    } cases[] = {
        {"upper case, header text",
         "Log export\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n<CALL:4>W1AW <EOR>\r\n",
         {"CALL=W1AW"}},
        {"lower case names and markers",
         "WSJT-X ADIF Export<eoh>\n<call:5>K1ABC <band:3>20m <eor>\n",
         {"call=K1ABC", "band=20m"}},
        {"mixed case", "<Call:4>W1AW<Eor>", {"Call=W1AW"}},
        {"type indicators",
         "<CALL:5:S>G3ABC<FREQ:6:N>14.074<QSO_DATE:8:d>20240105<EOR>",
         {"CALL=G3ABC", "FREQ=14.074", "QSO_DATE=20240105"}},
        {"no header: the file begins with a tag", "<CALL:4>W1AW<EOR>", {"CALL=W1AW"}},
        {"header text with stray < and no header fields",
         "Made <by> hand < 2 <EOH><CALL:4>W1AW<EOR>",
         {"CALL=W1AW"}},
        {"text without <EOH> before the first record",
         "Made by hand\n<CALL:4>W1AW<EOR>",
         {"CALL=W1AW"}},
        {"blanks inside the tag", "<CALL : 4 >W1AW< eor >", {"CALL=W1AW"}},
        {"line breaks and blanks between fields",
         "<CALL:4>W1AW\r\n\r\n  <NAME:3>Bob\n<EOR>",
         {"CALL=W1AW", "NAME=Bob"}},
        {"data holding <EOR>",
         "<NOTES:10>a <EOR> b <CALL:4>W1AW<EOR>",
         {"NOTES=a <EOR> b ", "CALL=W1AW"}},
        {"data holding < and >",
         "<NOTES:9>a<b>c:d<e<CALL:4>W1AW<EOR>",
         {"NOTES=a<b>c:d<e", "CALL=W1AW"}},
        {"multi-line data",
         "<ADDRESS:10>Main St\r\nX<CALL:4>W1AW<EOR>",
         {"ADDRESS=Main St\r\nX", "CALL=W1AW"}},
        {"UTF-8 and Latin-1 bytes kept as they are",
         "<NAME:5>Jos\xC3\xA9<QTH:4>K\xF6ln<EOR>",
         {"NAME=Jos\xC3\xA9", "QTH=K\xF6ln"}},
        {"NUL bytes in the data and between fields",
         "<NAME:3>a\0b\0\0<CALL:4>W1AW<EOR>"s,
         {"NAME=a\0b"s, "CALL=W1AW"}},
        {"a zero length", "<NAME:0><CALL:4>W1AW<EOR>", {"NAME=", "CALL=W1AW"}},
        {"a tag between records that is no field", "<EOH><br><CALL:4>W1AW<EOR>", {"CALL=W1AW"}},
        {"the last record without a line end", "<CALL:4>W1AW<EOR>", {"CALL=W1AW"}},
    };
    for (const Case& c : cases) {
        std::vector<Item> items = ReadAll(c.text);
        // Ends the test here on a wrong count, because the checks below index items[0].
        ASSERT_EQ(items.size(), 1u) << c.quirk;
        EXPECT_EQ(items[0].status, ReadStatus::kRecord) << c.quirk << ": " << items[0].reason;
        EXPECT_EQ(items[0].fields, c.fields) << c.quirk;
    }
}

// The two <EOR> markers have no fields before them, so the first call already gives kEnd; the
// header must be filled by then all the same.
TEST(AdifReader, KeepsTheHeaderAndSkipsEmptyRecords) {
    std::istringstream in(
        "Kestrel\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:7>KESTREL\r\n<EOH>\r\n<EOR><EOR>");
    AdifReader reader(in);
    AdifRecord record;
    std::string reason;
    EXPECT_EQ(reader.Next(record, reason), ReadStatus::kEnd);
    // ASSERT rather than EXPECT: the next check goes through this pointer.
    ASSERT_NE(reader.Header().Find("PROGRAMID"), nullptr);
    EXPECT_EQ(reader.Header().Find("PROGRAMID")->value, "KESTREL");
    EXPECT_EQ(reader.Header().Find("ADIF_VER")->value, "3.1.4");
}

// The fields of one record serve the next: a record of fewer fields, one broken halfway, one
// of more fields, and the header's own, each get exactly their own names, types and values.
TEST(AdifReader, EachRecordHoldsOnlyItsOwnFields) {
    std::istringstream in(
        "<PROGRAMID:3>ABC <EOH>"
        "<CALL:4>W1AW <QSO_DATE:8:D>20240105 <NOTES:11>a long note <EOR>"
        "<CALL:4>K1AB <EOR>"
        "<CALL:4>G4XY <NAME:3>Bob <QTH:x>Leeds <EOR>"
        "<call:5>DL1AB <mode:3>FT8 <band:3>20m <freq:6>14.074 <eor>");
    AdifReader reader(in);
    AdifRecord record;
    std::string reason;
    // Renders one result as "NAME:TYPE=value " items; a field without a type indicator gives
    // "CALL:=W1AW ". Any status but kRecord gives "broken: ", which is why the end of the file is
    // checked with a direct call further down.
    auto next = [&] {
        const ReadStatus status = reader.Next(record, reason);
        std::string fields = status == ReadStatus::kRecord ? "" : "broken: " + reason;
        for (const AdifField& field : record.fields)
            if (status == ReadStatus::kRecord)
                fields += field.name + ":" + field.type + "=" + field.value + " ";
        return fields;
    };
    EXPECT_EQ(next(), "CALL:=W1AW QSO_DATE:D=20240105 NOTES:=a long note ");
    EXPECT_EQ(next(), "CALL:=K1AB ");
    // QTH:x breaks the third record after CALL and NAME were already read. Just the prefix is
    // compared; the wording of reasons has its own test.
    EXPECT_EQ(next().substr(0, 8), "broken: ");
    EXPECT_EQ(next(), "call:=DL1AB mode:=FT8 band:=20m freq:=14.074 ");
    EXPECT_EQ(reader.Next(record, reason), ReadStatus::kEnd);
    // At the end, nothing of the last record may be left behind.
    EXPECT_TRUE(record.fields.empty());
    ASSERT_EQ(reader.Header().fields.size(), 1u);
    EXPECT_EQ(reader.Header().fields[0].value, "ABC");
}

TEST(AdifReader, CountsLinesWithEitherLineEnd) {
    for (const char* end : {"\n", "\r\n"}) {
        std::string e = end;
        std::vector<Item> items = ReadAll("head" + e + "<EOH>" + e + "<CALL:4>W1AW<EOR>" + e + e +
                                          "<NOTES:3>a" + e + "b" + e + "<CALL:4>K1AB<EOR>" + e);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].line, 3u);
        EXPECT_EQ(items[1].line, 5u) << "a record begins at its first tag";
    }
}

// Every fault must cost one record only: a single broken item, then the good record behind it.
// NAME:20 stays within the file, since its 20 bytes would end after "K1A" of the good record, and
// so is told apart from NOTES:5000, which runs past the file. The huge length is held at the
// largest 64-bit value instead of wrapping to a small, believable one.
TEST(AdifReader, ReportsAndSkipsBrokenRecords) {
    const std::string good = "<CALL:4>K1AB<EOR>\n";
    struct Case {
        const char* fault;
        std::string broken;  // one broken record, followed by a good one
        const char* reason;
    } cases[] = {
        {"negative length", "<CALL:-5>W1AW<EOR>\n",
         "the length of CALL is not a number (\"<CALL:-5>\")"},
        {"length not a number", "<CALL:four>W1AW<EOR>\n",
         "the length of CALL is not a number (\"<CALL:four>\")"},
        {"no length", "<CALL:>W1AW<EOR>\n", "the length of CALL is not a number (\"<CALL:>\")"},
        {"tag never closed", "<CALL:4 W1AW<QSO_DATE:8>20240105<EOR>\n",
         "a tag that is never closed (\"<CALL:4 W1AW\")"},
        {"tag without a length inside a record", "<CALL:4>W1AW<NAME>Bob<EOR>\n",
         "a tag without a length (\"<NAME>\")"},
        {"data running over the end of the record", "<CALL:4>W1AW<NAME:20>Bob<EOR>\n",
         "the data of NAME (20 bytes) runs over the end of the record"},
        {"a length past the end of the file", "<CALL:4>W1AW<NOTES:5000>Bob<EOR>\n",
         "the data of NOTES (5000 bytes) runs past the end of the file"},
        {"a huge length", "<NOTES:99999999999999999999999999>x<EOR>\n",
         "the data of NOTES (18446744073709551615 bytes) runs past the end of the file"},
        {"a name that is no name", "<CA{LL:4>W1AW<EOR>\n",
         "a tag that is not a field (\"<CA{LL:4>\")"},
    };
    for (const Case& c : cases) {
        std::vector<Item> items = ReadAll("h<EOH>\n" + c.broken + good);
        ASSERT_EQ(items.size(), 2u) << c.fault;
        EXPECT_EQ(items[0].status, ReadStatus::kBroken) << c.fault;
        EXPECT_EQ(items[0].line, 2u) << c.fault;
        EXPECT_EQ(items[0].reason, c.reason) << c.fault;
        EXPECT_EQ(items[1].status, ReadStatus::kRecord) << c.fault << ": the next record is read";
        EXPECT_EQ(items[1].fields, Fields{"CALL=K1AB"}) << c.fault;
    }
}

// The last record is reported as broken, not dropped silently. A tag cut off within its name gives
// the same reason as a missing <EOR>; one that has reached its length is quoted in the reason.
TEST(AdifReader, ReportsWhatTheEndOfTheFileCutsOff) {
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"<CALL:4>W1AW<EOR><CALL:4>K1AB", "the file ends before the record's <EOR>"},
        {"<CALL:4>W1AW<EOR><CALL:4>K1AB<QSO_DA", "the file ends before the record's <EOR>"},
        {"<CALL:4>W1AW<EOR><CALL:4>K1AB<QSO_DATE:8",
         "the file ends inside a tag (\"<QSO_DATE:8\")"},
    };
    for (const Case& c : cases) {
        std::vector<Item> items = ReadAll(c.text);
        ASSERT_EQ(items.size(), 2u) << c.text;
        EXPECT_EQ(items[0].status, ReadStatus::kRecord);
        EXPECT_EQ(items[1].status, ReadStatus::kBroken) << c.text;
        EXPECT_EQ(items[1].reason, c.reason) << c.text;
    }
}

// Without a known size the reader cannot tell beforehand that 100000 bytes are not there. It finds
// out at the end of the stream, by which time the K1AB record has been taken as data of NOTES, so
// two items come out and the reason differs from that for a file of known size.
TEST(AdifReader, AStreamOfUnknownSizeEndsInsideTheData) {
    PipeBuffer pipe("<CALL:4>W1AW<EOR>\n<NOTES:100000>abc<CALL:4>K1AB<EOR>\n");
    std::istream in(&pipe);
    std::vector<Item> items = ReadAll(in);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].fields, Fields{"CALL=W1AW"});
    EXPECT_EQ(items[1].status, ReadStatus::kBroken);
    EXPECT_EQ(items[1].reason, "the file ends inside the data of NOTES");
}

// A stream of a record whose NOTES are 100 MB long, made as it is read.
class LongNotes : public std::streambuf {
public:
    // Must agree with the length written in the NOTES tag below, or the tail would not begin where
    // the data ends.
    static constexpr std::uint64_t kNotes = 100'000'000;

protected:
    // Makes the stream piece by piece, steered by at_: the head, then the data in pieces of up to
    // 1 MiB, then the tail, then the end. The 100,000,000 bytes take 95 full pieces and one of
    // 385,280.
    int_type underflow() override {
        std::string_view head = "<CALL:4>W1AW<NOTES:100000000>";
        std::string_view tail = "<NAME:3>Bob<EOR>";
        if (at_ == 0) {
            piece_ = head;
        } else if (at_ < head.size() + kNotes) {
            // The minimum makes the last piece end exactly at the end of the data; the test for
            // the tail relies on that equality.
            piece_.assign(static_cast<std::size_t>(
                              std::min<std::uint64_t>(1 << 20, head.size() + kNotes - at_)),
                          'n');
        } else if (at_ == head.size() + kNotes) {
            piece_ = tail;
        } else {
            return traits_type::eof();
        }
        at_ += piece_.size();
        // The stream reads straight from piece_, so it may be replaced only here, once all its
        // characters have been used up.
        setg(piece_.data(), piece_.data(), piece_.data() + piece_.size());
        return traits_type::to_int_type(piece_[0]);
    }

private:
    // Bytes handed out so far, head and tail included.
    std::uint64_t at_ = 0;
    std::string piece_;
};

// The value is cut at kMaxKeptBytes while length still tells the full size. NAME behind the data
// proves that the skipped bytes were counted exactly.
TEST(AdifReader, KeepsTheStartOfAHugeFieldAndSkipsTheRest) {
    LongNotes notes;
    std::istream in(&notes);
    AdifReader reader(in);
    AdifRecord record;
    std::string reason;
    ASSERT_EQ(reader.Next(record, reason), ReadStatus::kRecord) << reason;
    ASSERT_EQ(record.fields.size(), 3u);
    EXPECT_EQ(record.fields[1].name, "NOTES");
    EXPECT_EQ(record.fields[1].value, std::string(kMaxKeptBytes, 'n'));
    EXPECT_EQ(record.fields[1].length, LongNotes::kNotes);
    EXPECT_TRUE(record.fields[1].Cut());
    EXPECT_EQ(record.fields[2].value, "Bob");
    EXPECT_EQ(reader.Next(record, reason), ReadStatus::kEnd);
}

TEST(AdifReader, BreaksARecordOfTooManyFields) {
    std::string many;
    // "<=" makes one field more than allowed: 501 for the limit of 500 that the expected reason
    // names.
    for (std::size_t i = 0; i <= kMaxFields; ++i)
        many += "<X:1>x";
    std::vector<Item> items = ReadAll(many + "<EOR><CALL:4>W1AW<EOR>");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].reason, "more than 500 fields");
    // The rest of the oversized record is passed over up to its <EOR>, and reading goes on with
    // the next one.
    EXPECT_EQ(items[1].fields, Fields{"CALL=W1AW"});
}

TEST(AdifReader, ReadsInLargeChunks) {
    std::string text = "h<EOH>\r\n";
    for (int i = 0; i < 2000; ++i)
        text += "<CALL:5>K1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1230 <FREQ:6>14.074 <EOR>\r\n";
    std::istringstream in(text);
    AdifReader reader(in);
    AdifRecord record;
    std::string reason;
    int records = 0;
    while (reader.Next(record, reason) == ReadStatus::kRecord)
        ++records;
    EXPECT_EQ(records, 2000);
    EXPECT_EQ(reader.BytesRead(), text.size());
    // Guards against reading in tiny steps. The text is 8 + 2000 * 73 = 146,008 bytes, so the
    // bound is 2 + 2 = 4 reads: three of 65,536 bytes to cover it and one to find the end.
    EXPECT_LE(reader.Reads(), text.size() / 65536 + 2);
}

// Text left between a value and the next tag, with bytes outside ASCII about it, marks lengths
// that count UTF-8 characters: read by characters when that ends the text, else told.
TEST(AdifReader, NoticesLengthsThatCountCharacters) {
    const struct {
        std::string text;
        std::string value;
        AdifField::Fit fit;
    } cases[] = {
        {"<NAME:5>Jos\xC3\xA9 <EOR>", "Jos\xC3\xA9", AdifField::Fit::kBytes},
        {"<NAME:4>Jos\xC3\xA9 <EOR>", "Jos\xC3\xA9", AdifField::Fit::kCharacters},
        {"<NAME:10>M\xC3\xBCller H\xC3\xA9l\n<CALL:4>DL1A<EOR>", "M\xC3\xBCller H\xC3\xA9l",
         AdifField::Fit::kCharacters},
        {"<NAME:6>Zo\xC3\xAB\xC3\xAB a<EOR>", "Zo\xC3\xAB\xC3\xAB a", AdifField::Fit::kCharacters},
        {"<NAME:3>Jos\xC3\xA9 and more<EOR>", "Jos", AdifField::Fit::kTextAfter},
        {"<NAME:3>Bob and text between fields<EOR>", "Bob", AdifField::Fit::kBytes},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        AdifReader reader(in);
        AdifRecord record;
        std::string reason;
        ASSERT_EQ(reader.Next(record, reason), ReadStatus::kRecord) << c.text << reason;
        EXPECT_EQ(record.fields[0].value, c.value) << c.text;
        EXPECT_EQ(record.fields[0].fit, c.fit) << c.text;
        // Cut() concerns values shortened for their size; a doubtful length must not set it.
        EXPECT_FALSE(record.fields[0].Cut()) << c.text;
    }
}

}  // namespace
}  // namespace kestrel
