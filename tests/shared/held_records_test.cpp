// The records an operation holds: whatever the order of the writes, every read sees the last
// bytes written to each record and the length the file will have, while consecutive records lie
// together in runs the commit can write as they are.
#include "shared/held_records.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace kestrel {
namespace {

struct Write {
    std::uint64_t record;
    char fill;
    std::size_t length;  // 0: a whole record
};

// Holds writes of records of length bytes and checks every record against what was written last.
void CheckAgainstWrites(std::size_t length, const std::vector<Write>& writes) {
    HeldRecords held(length);
    std::map<std::uint64_t, std::string> written;
    for (const Write& write : writes) {
        const std::string bytes(write.length == 0 ? length : write.length, write.fill);
        held.Put(write.record, bytes);
        written[write.record] = bytes;
    }
    const std::uint64_t last = written.rbegin()->first;
    for (std::uint64_t record = 1; record <= last + 1; ++record) {
        const auto found = written.find(record);
        const std::optional<std::string_view> bytes = held.Find(record);
        ASSERT_EQ(bytes.has_value(), found != written.end()) << "record " << record;
        if (bytes) {
            EXPECT_EQ(*bytes, found->second) << "record " << record;
        }
    }
    EXPECT_EQ(held.Extent(), (last - 1) * length + written.rbegin()->second.size());
    // The runs hold each record where it lies, none twice.
    std::uint64_t end = 0;
    for (const auto& [first, run] : held.AllRuns()) {
        EXPECT_GT(first, end) << "runs in order, apart";
        end = first + (run.size() + length - 1) / length - 1;
        EXPECT_LE(run.size(), std::size_t{1} << 20);
    }
}

TEST(HeldRecords, EveryReadSeesTheLastWriteOfEachRecord) {
    std::vector<Write> appended;
    for (std::uint64_t record = 1; record <= 10000; ++record)
        appended.push_back({record, static_cast<char>('a' + record % 26), 0});
    std::vector<Write> scattered = {{900, 'a', 0}, {3, 'b', 0}, {4, 'c', 0},   {2, 'd', 0},
                                    {901, 'e', 0}, {3, 'f', 0}, {899, 'g', 0}, {1, 'h', 0}};
    std::vector<Write> rewritten = appended;
    for (int record = 10000; record >= 1; record -= 7)
        rewritten.push_back({static_cast<std::uint64_t>(record), 'Z', 0});
    const struct {
        const char* what;
        std::size_t length;
        std::vector<Write> writes;
    } cases[] = {
        {"appended, past the size of a run", 255, appended},
        {"scattered and out of order", 255, scattered},
        {"appended, then rewritten from the end", 255, rewritten},
        {"a short last record", 512, {{1, 'h', 0}, {2, 'a', 100}}},
        {"a short last record made whole and followed",
         512,
         {{1, 'h', 0}, {2, 'a', 100}, {2, 'b', 0}, {3, 'c', 7}}},
        {"a short last record made longer", 512, {{1, 'h', 0}, {2, 'a', 100}, {2, 'b', 300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CheckAgainstWrites(c.length, c.writes);
    }
}

TEST(HeldRecords, NothingIsHeldAfterAShortRecord) {
    HeldRecords held(512);
    held.Put(2, std::string(100, 'a'));
    EXPECT_THROW(held.Put(3, std::string(512, 'b')), std::logic_error);
    EXPECT_THROW(held.Put(5, std::string(512, 'b')), std::logic_error);
    EXPECT_EQ(held.Extent(), 512u + 100);
    EXPECT_THROW(held.Put(1, std::string(10, 'd')), std::logic_error) << "short before others";
    EXPECT_THROW(held.Put(1, std::string(513, 'd')), std::invalid_argument);
}

}  // namespace
}  // namespace kestrel
