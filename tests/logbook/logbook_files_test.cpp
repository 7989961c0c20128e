#include "logbook/logbook_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/new_logbook.hpp"
#include "platform/io_counters.hpp"
#include "shared/screen.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::Contact;

class LogbookFiles : public testing::RoutineTest {};

// Five contacts make six records: a list that knows of one record fewer is replaced with the
// notice and asks for the index; one that knows of all of them is kept quietly.
TEST_F(LogbookFiles, AListBehindTheContactFileIsReplacedWithANoticeAndTheRebuildAskedFor) {
    struct Case {
        double count;
        bool usable;
        std::int16_t actionCode;
        const char* line25;
    } cases[] = {
        {5, false, 412, "New Deleted Entry Pointer File .... "},
        {6, true, 0, "                                    "},
    };
    for (const Case& c : cases) {
        files.WriteContacts(std::vector<Contact>(5, {.call = "W8XYZ"}));
        files.WriteBalancedIndex();
        files.WriteDeletedList(c.count, {});
        std::filesystem::remove(files.Path("kestrel-rebuild"));
        ctx.st.actionCode = 0;
        ClearLine(ctx, 25);
        Logbook logbook;
        EXPECT_EQ(OpenLogbookFiles(ctx, logbook), c.usable) << c.count;
        EXPECT_EQ(ctx.st.actionCode, c.actionCode) << c.count;
        EXPECT_EQ(harness.Text(25, 1, 36), c.line25) << c.count;
        EXPECT_EQ(std::filesystem::exists(files.Path("kestrel-rebuild")), !c.usable)
            << c.count << ": the rebuild is asked for on disk";
        EXPECT_EQ(files.ListValues(), (std::vector<double>{6, 2})) << c.count;
        EXPECT_EQ(ctx.st.recordCount[kContactFile], 6) << c.count;
    }
}

// An index whose header has no root while the file holds contacts knows none of them, like an
// empty key file; one whose header holds what no link can hold (a negative number, garbage) or a
// link outside the files (the default record, a record past the last) would show some of them or
// none. Either is rebuilt before the logbook is used, with a word on line 25. With every contact
// deleted, no root is what a sound index has.
TEST_F(LogbookFiles, AnIndexThatKnowsNoneOfTheContactsIsRebuiltFirst) {
    const std::string noRoot = testing::KeyRecord({1, 0, 0, 0, ' '});
    struct Case {
        std::vector<Contact> contacts;
        std::string header;
        bool usable;
    } cases[] = {
        {{{.call = "W8XYZ"}, {}}, noRoot, false},
        {{{}, {.call = "W8XYZ"}}, noRoot, false},
        {{{.call = "W8XYZ"}}, "   x   y   zR", false},
        {{{.call = "W8XYZ"}}, "   0  -2   0 ", false},
        {{{.call = "W8XYZ"}}, "  -1   2   0 ", false},
        {{{.call = "W8XYZ"}}, testing::KeyRecord({1, 0, 1, 0, ' '}), false},
        {{{.call = "W8XYZ"}}, testing::KeyRecord({1, 0, 9999, 0, ' '}), false},
        {{{.call = "W8XYZ"}, {.call = "K2ABC"}}, testing::KeyRecord({1, 0, 3, 0, ' '}), false},
        {{{.call = "W8XYZ"}}, testing::KeyRecord({1, 9999, 2, 0, ' '}), false},
        {{{.call = "W8XYZ"}}, testing::KeyRecord({1, 0, 2, 9999, ' '}), false},
        {{{}, {}}, noRoot, true},
        {{{.call = "W8XYZ"}}, testing::KeyRecord({1, 0, 2, 0, ' '}), true},
    };
    for (const Case& c : cases) {
        files.WriteContacts(c.contacts);
        files.Write("HCONTACT.KEY", c.header + testing::KeyRecord({2, 0, 0, 1, 'R'}));
        files.WriteDeletedList(1.0 + static_cast<double>(c.contacts.size()), {});
        std::filesystem::remove(files.Path("kestrel-rebuild"));
        ctx.st.actionCode = 0;
        ClearLine(ctx, 25);
        Logbook logbook;
        EXPECT_EQ(OpenLogbookFiles(ctx, logbook), c.usable) << c.header;
        EXPECT_EQ(ctx.st.actionCode, c.usable ? 0 : 412) << c.header;
        EXPECT_EQ(harness.Text(25, 1, 62),
                  c.usable ? std::string(62, ' ')
                           : "The index of the logbook is damaged: it is rebuilt first .... ")
            << c.header;
        EXPECT_EQ(std::filesystem::exists(files.Path("kestrel-rebuild")), !c.usable) << c.header;
    }
}

// A key file of the wide form is met as a narrow one: sound, it serves; one that bears the wide
// mark but is not whole wide records (cut short, narrow records under the mark), or whose
// header's links do not hold, is rebuilt before the logbook is used, and nothing is written to
// it.
TEST_F(LogbookFiles, AWideKeyFileThatIsNotSoundIsRebuiltFirst) {
    const std::string sound = testing::WideKeyFile({{1, 0, 2, 0, ' '}, {2, 0, 0, 1, 'R'}});
    std::string garbled = sound;
    garbled.replace(7, 7, "   abcd");
    const struct {
        std::string what;
        std::string keyFile;
        bool usable;
    } cases[] = {
        {"sound", sound, true},
        {"cut short", sound.substr(0, sound.size() - 1), false},
        {"narrow records under the mark",
         "WIDEKEY" + testing::KeyRecord({1, 0, 2, 0, ' '}).substr(7) +
             testing::KeyRecord({2, 0, 0, 1, 'R'}),
         false},
        {"a root past the file", testing::WideKeyFile({{1, 0, 3, 0, ' '}, {2, 0, 0, 1, 'R'}}),
         false},
        {"a root that is no link", garbled, false},
    };
    for (const auto& c : cases) {
        files.WriteContacts({{.call = "W8XYZ"}});
        CloseFile(ctx, kKeyFile);  // each case a start of its own
        files.Write("HCONTACT.KEY", c.keyFile);
        files.WriteDeletedList(2, {});
        std::filesystem::remove(files.Path("kestrel-rebuild"));
        ctx.st.actionCode = 0;
        Logbook logbook;
        EXPECT_EQ(OpenLogbookFiles(ctx, logbook), c.usable) << c.what;
        EXPECT_EQ(ctx.st.actionCode, c.usable ? 0 : 412) << c.what;
        EXPECT_EQ(std::filesystem::exists(files.Path("kestrel-rebuild")), !c.usable) << c.what;
        EXPECT_EQ(files.Read("HCONTACT.KEY"), c.keyFile) << c.what;
    }
}

// A new logbook has nothing to rebuild: its index begins empty, with its header.
TEST_F(LogbookFiles, ANewLogbookAsksForNoRebuild) {
    Logbook logbook;
    EXPECT_TRUE(OpenLogbookFiles(ctx, logbook));
    EXPECT_EQ(ctx.st.actionCode, 0);
    EXPECT_EQ(logbook.newLogbook, "Y");
    EXPECT_EQ(files.Read("HCONTACT.KEY"), std::string(13, '\0'));
    EXPECT_FALSE(std::filesystem::exists(files.Path("kestrel-rebuild")));
}

// A rebuild asked for by an earlier run, or one cut short, is asked for again at every start
// until it is done, with a word on line 25; a logbook without contacts yet has nothing to
// rebuild first.
TEST_F(LogbookFiles, ARebuildAskedForEarlierIsAskedForAgain) {
    for (bool contacts : {true, false}) {
        files.WriteContacts(contacts ? std::vector<Contact>{{.call = "W8XYZ"}}
                                     : std::vector<Contact>{});
        files.WriteBalancedIndex();
        files.WriteDeletedList(contacts ? 2 : 1, {});
        files.Write("kestrel-rebuild", "");
        ctx.st.actionCode = 0;
        ClearLine(ctx, 25);
        Logbook logbook;
        EXPECT_EQ(OpenLogbookFiles(ctx, logbook), !contacts);
        EXPECT_EQ(ctx.st.actionCode, contacts ? 412 : 0);
        EXPECT_EQ(harness.Text(25, 1, 69),
                  contacts ? "The rebuild of the index was not completed: it is rebuilt first .... "
                           : std::string(69, ' '));
        EXPECT_TRUE(std::filesystem::exists(files.Path("kestrel-rebuild")));
    }
}

TEST_F(LogbookFiles, TheDefaultRecordTakesTodaysDateAndIsForcedOut) {
    files.WriteContacts({{.call = "W8XYZ"}});
    files.WriteBalancedIndex();
    files.WriteDeletedList(2, {});
    harness.clock.Set({2024, 3, 15}, {9, 5});
    Logbook logbook;
    ASSERT_TRUE(OpenLogbookFiles(ctx, logbook));
    DateDefaultRecord(ctx, logbook.newLogbook == "Y");
    EXPECT_EQ(
        FieldText(files.Record("HCONTACT.DAT", contact_record::kLength, 1), contact_record::kDate),
        "03-15-24");
    EXPECT_EQ(FileCounters().unsyncedWrites, 0u);
}

}  // namespace
}  // namespace kestrel
