// The logbook's start looks at the framing of the extension store: a damaged one is set aside
// and told on line 25 before the first screen, the contacts untouched; a sound one is left as
// it is, without a word.
#include <gtest/gtest.h>

#include <filesystem>

#include "desk_harness.hpp"
#include "shared/field_store.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

const std::vector<StoredField> kFields = {{"GRIDSQUARE", "", "FN31pr"}, {"DXCC", "N", "291"}};

class StoreAtStart : public testing::DeskTest {};

TEST_F(StoreAtStart, ADamagedStoreIsSetAsideAndToldASoundOneLeftAlone) {
    const std::string header = EncodeStoreHeader();
    const std::string entry = EncodeStoreEntry({2, 0, kFields});
    const std::string later = EncodeStoreEntry({3, 0, kFields});
    std::string pastTheEnd = header + entry;
    pastTheEnd[kFieldStoreBlock + 18] = '\x7f';  // the body's length runs past the file
    std::string otherVersion = header + entry;
    otherVersion[8] = '\x01';  // the first, whose entries each took whole blocks
    const struct Case {
        const char* what;
        std::string store;
        bool damaged;
    } cases[] = {
        {"not a store", std::string(kFieldStoreBlock, 'x'), true},
        {"another version", otherVersion, true},
        {"cut part way through an entry", (header + entry).substr(0, kFieldStoreBlock + 40), true},
        {"cut part way through an entry's head", (header + entry).substr(0, kFieldStoreBlock + 10),
         true},
        {"a block that starts no entry", header + std::string(kFieldStoreBlock, 'x'), true},
        {"an entry past the end", pastTheEnd, true},
        {"its last entry cut short", header + entry + later.substr(0, later.size() - 3), true},
        {"bytes after its last entry", header + entry + later + "xyz", true},
        {"sound", header + entry + EncodeStoreEntry({3, 0, kFields}), false},
        {"only its first block", header, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLogbook({{.call = "W1AAA"}, {.call = "W2BBB"}});
        fs::remove(files.Path("kestrel-fields.damaged"));
        files.Write(kFieldStoreName, c.store);
        const std::vector<std::string> before = Snapshot();
        Run(c.damaged ? "{Enter}{Esc}" : "{Esc}");
        harness.NewProcess();
        EXPECT_EQ(Snapshot(), before) << "the contacts, index and list are untouched";
        if (c.damaged) {
            EXPECT_EQ(RowAtWait(0, 25).substr(0, 70),
                      "The extension store was damaged: it is kept as kestrel-fields.damaged.");
            EXPECT_FALSE(fs::exists(files.Path(kFieldStoreName)));
            EXPECT_EQ(files.Read("kestrel-fields.damaged"), c.store);
        } else {
            EXPECT_EQ(files.Read(kFieldStoreName), c.store);
            EXPECT_FALSE(fs::exists(files.Path("kestrel-fields.damaged")));
        }
    }
}

}  // namespace
}  // namespace kestrel
