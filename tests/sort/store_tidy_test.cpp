// The index rebuild leaves the logbook's extension store sound: entries of contacts changed or
// deleted without it are dropped and told, a store that entries replaced by later ones fill
// is written anew, and a damaged one is set aside and told, the contacts untouched.
#include <gtest/gtest.h>

#include <filesystem>

#include "rank_harness.hpp"
#include "shared/field_store.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;
namespace fs = std::filesystem;

class StoreTidy : public testing::RankTest {
protected:
    StoreTidy() { harness.Probe("kwrank0"); }

    std::string Record(int number) const {
        return files.Read("HCONTACT.DAT").substr((number - 1) * cr::kLength, cr::kLength);
    }
    // An entry of record number with a field of value, tied to its bytes or, stale, to others.
    std::string Entry(int number, const std::string& value, bool stale = false) const {
        std::string bytes = Record(number);
        if (stale) bytes[40] ^= 1;
        return EncodeStoreEntry({static_cast<std::uint64_t>(number),
                                 ContactFingerprint(bytes),
                                 {{"GRIDSQUARE", "", value}}});
    }
};

TEST_F(StoreTidy, TheRebuildLeavesTheStoreSoundAndTellsWhatItDropped) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;  // as (record, value, stale)
        std::map<int, std::string> after;  // record -> value; empty: no store
        bool rewritten;                    // the store after holds just the entries of after
        std::string says;                  // on line 25, "" nothing
    };
    WriteLogbook({{.call = "K2XY"}, {.call = "W1AW"}, {.call = "DL1ABC"}});
    const std::string contacts = files.Read("HCONTACT.DAT");
    const std::string header = EncodeStoreHeader();
    const Case cases[] = {
        {"sound: left alone",
         {Entry(2, "FN31"), Entry(3, "JO62")},
         {{2, "FN31"}, {3, "JO62"}},
         false,
         ""},
        {"one of three replaced: left alone, too little to free",
         {Entry(2, "FN31"), Entry(3, "JO62"), Entry(2, "FN32")},
         {{2, "FN32"}, {3, "JO62"}},
         false,
         ""},
        {"a stale entry: dropped",
         {Entry(2, "FN31"), Entry(3, "JO62", true)},
         {{2, "FN31"}},
         true,
         "Extension fields of 1 entry changed elsewhere were dropped."},
        {"replaced entries: written anew",
         {Entry(2, "FN31"), Entry(2, "FN32"), Entry(2, "FN33"), Entry(2, "FN34")},
         {{2, "FN34"}},
         true,
         ""},
        {"no entry left: removed",
         {Entry(4, "JO62", true)},
         {},
         true,
         "Extension fields of 1 entry changed elsewhere were dropped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string store = header;
        for (const std::string& entry : c.entries)
            store += entry;
        files.Write(kFieldStoreName, store);
        block.actionCode = 412;
        Run("kwrank5", c.says.empty() ? "" : "{Enter}");
        EXPECT_EQ(files.Read("HCONTACT.DAT"), contacts);
        if (!c.says.empty()) {
            EXPECT_NE(WaitScreens().back().find(c.says), std::string::npos) << WaitScreens().back();
        }
        if (c.after.empty()) {
            EXPECT_FALSE(fs::exists(files.Path(kFieldStoreName)));
            continue;
        }
        const std::string now = files.Read(kFieldStoreName);
        std::string rewritten = header;
        for (const auto& [number, value] : c.after)
            rewritten += Entry(number, value);
        EXPECT_EQ(now, c.rewritten ? rewritten : store);
        const StoreContents contents = DecodeFieldStore(now);
        ASSERT_FALSE(contents.damage);
        std::map<int, std::string> values;
        for (const auto& [number, entry] : contents.entries) {
            EXPECT_EQ(entry.fingerprint, ContactFingerprint(Record(static_cast<int>(number))));
            values[static_cast<int>(number)] = entry.fields.at(0).value;
        }
        EXPECT_EQ(values, c.after);
    }
}

TEST_F(StoreTidy, ADamagedStoreIsSetAsideAndTold) {
    WriteLogbook({{.call = "K2XY"}, {.call = "W1AW"}});
    const std::string contacts = files.Read("HCONTACT.DAT");
    const std::string damaged(kFieldStoreBlock, 'x');
    files.Write(kFieldStoreName, damaged);
    block.actionCode = 412;
    Run("kwrank5", "{Enter}");
    EXPECT_NE(WaitScreens().back().find(
                  "The extension store was damaged: it is kept as kestrel-fields.damaged."),
              std::string::npos)
        << WaitScreens().back();
    EXPECT_FALSE(fs::exists(files.Path(kFieldStoreName)));
    EXPECT_EQ(files.Read("kestrel-fields.damaged"), damaged);
    EXPECT_EQ(files.Read("HCONTACT.DAT"), contacts);
}

}  // namespace
}  // namespace kestrel
