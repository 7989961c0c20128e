#include "logbook/kwdesk.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "desk_harness.hpp"
#include "platform/exit_status.hpp"
#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"
#include "shared/disk_swap.hpp"

namespace kestrel {
namespace {

using testing::Contact;
using testing::DeskTest;
using testing::KeyRow;
using testing::OwnerRecord;
using testing::RecordWith;

std::string Padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

const std::string kCommandBar =
    Padded("      A  Add   C  Change   D  Delete   F  Find   G  Get        \x18   \x19   ESC ");
const std::string kBrowseOffBar = Padded("  Q  QSL Menu   H  Help    B  Browse Selection  ");
const std::string kBrowseOnBar =
    Padded("  Q  QSL Menu   H  Help    B  Browse Menu   P  Browse Prev   N  Browse Next   ");

// The default record of a new logbook started on 06-01-89.
std::string NewDefaultRecord() {
    return RecordWith(contact_record::kLength,
                      {{contact_record::kDate, "06-01-89"}, {contact_record::kQslMarks, "NN"}});
}

class Kwdesk : public DeskTest {};

TEST_F(Kwdesk, FirstStartMakesANewLogbookAndAsksForItsIndexOnLeaving) {
    EXPECT_EQ(Run("{Enter}{Esc}"), 0);

    EXPECT_EQ(RowAtWait(0, 25),
              Padded("Owner Info has  NOT  been setup, (press  SU  at Main Menu), press  ENTER  "));
    EXPECT_EQ(RowAtWait(1, 1).substr(34, 9), " DEFAULT ");
    EXPECT_EQ(RowAtWait(1, 1).substr(46, 5), "    0");
    EXPECT_EQ(RowAtWait(1, 25), kCommandBar);
    EXPECT_EQ(RowAtWait(1, 23), kBrowseOffBar);
    EXPECT_EQ(files.Read("HCONTACT.DAT"), NewDefaultRecord());
    EXPECT_EQ(files.Read("HCONTACT.KEY"), std::string(13, '\0'));
    EXPECT_EQ(files.Read("QXDELF01.DAT").size(), 16u);
    EXPECT_EQ(files.ListValues(), (std::vector<double>{1, 2}));
    EXPECT_EQ(files.Read("KWOWNER.DAT"), "") << "the start values are not written";

    EXPECT_EQ(HandedTo(), "kwrank5");
    EXPECT_EQ(Handed().actionCode, 411);
    EXPECT_EQ(Handed().handOffText, "Y");
    EXPECT_EQ(Handed().savedRecord, 1);
    EXPECT_EQ(Row(25).substr(30, 14), " .... OK .... ");
}

TEST_F(Kwdesk, ShowsTheDefaultRecordWithTheCommandBarsAndTheOwnersColoursAndCall) {
    WriteLogbook({{.call = "W8XYZ"}});
    files.Write("KWOWNER.DAT", OwnerRecord("14 1 3 4 5", "N0CALL"));
    block.browseValue = "OH";
    Run("{Esc}");

    EXPECT_EQ(RowAtWait(0, 1).substr(0, 51), "  N0CALL  Contact Logbook" + std::string(9, ' ') +
                                                 " DEFAULT " + std::string(7, ' ') + "0");
    EXPECT_TRUE(harness.InColours(1, 2, 8, 14, 1)) << "the owner's call is a heading";
    EXPECT_TRUE(harness.InColours(1, 35, 9, 14, 1));
    EXPECT_TRUE(harness.InColours(1, 11, 15, 3, 4));
    EXPECT_EQ(RowAtWait(0, 4).substr(44, 8), "06-01-89");
    EXPECT_EQ(RowAtWait(0, 23), kBrowseOnBar);
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_EQ(Handed().actionCode, 0);
    EXPECT_EQ(Handed().border, 5);
    EXPECT_EQ(Handed().handOffText, "");
}

TEST_F(Kwdesk, ColoursThatHideTheirTextGiveTheFixedColours) {
    for (const char* colours : {" 3 3 7 0 4", " 0 7 5 5 4"}) {
        WriteLogbook({{.call = "W8XYZ"}});
        files.Write("KWOWNER.DAT", OwnerRecord(colours));
        Run("{Esc}");
        const SharedState& handed = Handed();
        EXPECT_EQ((std::vector<int>{handed.highlightFg, handed.highlightBg, handed.normalFg,
                                    handed.normalBg, handed.border}),
                  (std::vector<int>{0, 7, 7, 0, 0}))
            << colours;
    }
}

TEST_F(Kwdesk, ContactsWithoutAKeyFileGoToTheRebuildAtOnceAndComeBackToTheSavedRecord) {
    files.WriteContacts({{.call = "W8XYZ"}, {.call = "K2ABC"}});
    files.WriteDeletedList(3, {});
    files.Write("KWOWNER.DAT", OwnerRecord());
    Run("");
    EXPECT_EQ(HandedTo(), "kwrank5");
    EXPECT_EQ(Handed().actionCode, 412);
    EXPECT_EQ(files.Read("HCONTACT.KEY"), std::string(13, '\0'));
    EXPECT_EQ(Row(4).find("Station Worked"), std::string::npos) << "no form before the rebuild";
    EXPECT_TRUE(std::filesystem::exists(files.Path("kestrel-rebuild")));

    // The rebuild, as kwrank2 ends it: the key file replaced, the request removed.
    files.WriteBalancedIndex();
    std::filesystem::remove(files.Path("kestrel-rebuild"));
    block = Handed();
    block.savedRecord = 3;
    Run("{Esc}");
    EXPECT_EQ(RowAtWait(0, 4).substr(18, 5), "K2ABC");
    EXPECT_EQ(RowAtWait(0, 1).substr(34, 17), std::string(16, ' ') + "2");
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_EQ(Handed().savedRecord, 3);
}

TEST_F(Kwdesk, AListBehindTheContactFileIsReplacedAndTheIndexRebuilt) {
    WriteLogbook({{.call = "W8XYZ"}, {.call = "K2ABC"}, {}});
    files.WriteDeletedList(2, {4});
    Run("");
    EXPECT_EQ(files.ListValues(), (std::vector<double>{4, 2}));
    EXPECT_EQ(HandedTo(), "kwrank5");
    EXPECT_EQ(Handed().actionCode, 412);
}

// A copy of the contact file cut short, even inside a record: the logbook counts the whole
// records it holds, tells the operator which entries are there, replaces the list and has the
// index rebuilt first. The next add follows the last whole record, leaving no hole of NULs.
TEST_F(Kwdesk, AContactFileShorterThanItsListIsCountedByItsWholeRecords) {
    WriteLogbook({{.call = "W8XYZ"}, {.call = "K2ABC"}, {.call = "G3ABC"}, {.call = "W1AW"}});
    std::string cut = files.Read("HCONTACT.DAT").substr(0, 3 * 255 + 100);
    files.Write("HCONTACT.DAT", cut);
    Run("{Enter}");
    EXPECT_EQ(RowAtWait(0, 23).substr(0, 69),
              "The contact file is shorter than its list tells (a copy cut short?). ");
    EXPECT_EQ(RowAtWait(0, 24).substr(0, 57),
              "The index is rebuilt from the entries it holds, 1 to 2.  ");
    EXPECT_EQ(RowAtWait(0, 25).substr(0, 44), "Entries after 2 are not in the file, press  ");
    EXPECT_EQ(HandedTo(), "kwrank5");
    EXPECT_EQ(Handed().actionCode, 412);
    EXPECT_EQ(Handed().recordCount[1], 3);
    EXPECT_EQ(files.ListValues(), (std::vector<double>{3, 2}));
    EXPECT_EQ(files.Read("HCONTACT.DAT"), cut) << "nothing written";

    files.WriteBalancedIndex();
    std::filesystem::remove(files.Path("kestrel-rebuild"));
    block = Handed();
    Run("AW8NEW{Enter}{Esc}Y{Esc}{Esc}");
    EXPECT_EQ(files.Read("HCONTACT.DAT").size(), 4u * 255);
    EXPECT_EQ(FieldText(files.Record("HCONTACT.DAT", contact_record::kLength, 4),
                        contact_record::kStation),
              "W8NEW         ");
    EXPECT_EQ(files.Read("HCONTACT.DAT").find('\0'), std::string::npos);
}

// A contact file without its default record beside the key file and list of an earlier logbook
// (emptied, or cut short before its first whole record): they are set aside under names that say
// so, never overwritten, and the operator is told before the new logbook is shown.
TEST_F(Kwdesk, ANewContactFileSetsAsideWhatAnEarlierLogbookLeftAndSaysSo) {
    const std::string key = std::string(13, '\0') + "   0   0   1R";
    // An emptied contact file, then one cut short: what the first start set aside stays.
    const std::pair<const char*, const char*> cases[] = {{"", ""}, {"xxxxxxxxxx", "-2"}};
    for (const auto& [contacts, number] : cases) {
        SCOPED_TRACE(contacts);
        files.Write("HCONTACT.DAT", contacts);
        files.Write("HCONTACT.KEY", key);
        files.WriteDeletedList(40, {7, 9});
        const std::string list = files.Read("QXDELF01.DAT");
        files.Write("KWOWNER.DAT", OwnerRecord());
        block = testing::SharedStateWithStartValues();
        Run("{Enter}{Esc}");
        const std::string aside = std::string(".kestrel-set-aside") + number;
        EXPECT_EQ(RowAtWait(0, 25).substr(0, 21), "A new logbook is made");
        EXPECT_NE(RowAtWait(0, 24).find("HCONTACT.KEY" + aside), std::string::npos);
        EXPECT_EQ(files.Read("HCONTACT.KEY"), std::string(13, '\0'));
        EXPECT_EQ(files.ListValues(), (std::vector<double>{1, 2})) << "no reusable numbers";
        EXPECT_EQ(files.Read("HCONTACT.DAT"), NewDefaultRecord());
        EXPECT_EQ(Handed().actionCode, 411);
        EXPECT_EQ(files.Read("HCONTACT.KEY" + aside), key);
        EXPECT_EQ(files.Read("QXDELF01.DAT" + aside), list);
    }
    EXPECT_EQ(files.Read("HCONTACT.DAT.kestrel-set-aside"), "xxxxxxxxxx");
    EXPECT_TRUE(std::filesystem::exists(files.Path("HCONTACT.KEY.kestrel-set-aside")));
}

// On a new day, a full disk that refuses the default record's date: the operator is told on line
// 25, the files stay as they were, and the logbook is shown and used.
TEST_F(Kwdesk, ADefaultRecordDateThatCannotBeWrittenIsToldAndTheLogbookShown) {
    WriteLogbook({{.call = "W8XYZ"}});
    std::string contacts = files.Read("HCONTACT.DAT");
    PutField(contacts, contact_record::kDate, "05-31-89");
    files.Write("HCONTACT.DAT", contacts);
    const std::vector<std::string> before = Snapshot();
    {
        testing::FileSizeLimit full(100);
        Run("{Enter}G1{Enter}{Esc}");
    }
    EXPECT_NE(RowAtWait(0, 23).find("File too large"), std::string::npos) << RowAtWait(0, 23);
    EXPECT_EQ(RowAtWait(0, 25).substr(0, 62),
              "Today's date is  NOT  written into the default record, press  ");
    EXPECT_EQ(RowAtWait(1, 4).substr(0, 22), " Station Worked :     ") << "the default record";
    EXPECT_EQ(RowAtEnd(0, 4).substr(0, 23), " Station Worked : W8XYZ") << "a contact, got";
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(HandedTo(), "kwhub");
}

// A key file cut short before its first whole record holds nothing: it gets its header and the
// rebuild.
TEST_F(Kwdesk, AKeyFileShorterThanOneRecordCountsAsEmpty) {
    WriteLogbook({{.call = "W8XYZ"}});
    files.Write("HCONTACT.KEY", std::string(5, '\0'));
    Run("");
    EXPECT_EQ(files.Read("HCONTACT.KEY"), std::string(13, '\0'));
    EXPECT_EQ(Handed().actionCode, 412);
}

TEST_F(Kwdesk, LeavesForTheProgramItsCommandOrItsFilesAskFor) {
    struct Case {
        const char* keys;
        std::vector<Contact> contacts;
        const char* program;
        int actionCode;
    } cases[] = {
        {"{Esc}", {{.call = "W8XYZ"}}, "kwhub", 0},
        {"h", {{.call = "W8XYZ"}}, "kwstart", 216},
        {"QT", {{.call = "W8XYZ"}}, "kwtally", 513},
        {"QT", {}, "kwtally", 513},  // the rebuild of a new logbook waits for the last exit
        {"H", {}, "kwstart", 216},
        {"{Esc}", {}, "kwrank5", 411},
    };
    for (const Case& c : cases) {
        WriteLogbook(c.contacts);
        block = testing::SharedStateWithStartValues();
        Run(c.keys);
        EXPECT_EQ(HandedTo(), c.program) << c.keys;
        EXPECT_EQ(Handed().actionCode, c.actionCode) << c.keys;
        EXPECT_EQ(Handed().handOffText, c.contacts.empty() ? "Y" : "") << c.keys;
        EXPECT_EQ(harness.keys.LastShown().substr(24 * 81 + 30, 14), " .... OK .... ")
            << c.keys << ": on the terminal when control is handed on";
    }
}

TEST_F(Kwdesk, TheNewLogbookFlagAndTheRecordSurviveAVisitToHelp) {
    WriteLogbook({});
    Run("H");
    EXPECT_EQ(Handed().handOffText, "Y");

    files.WriteContacts({{.call = "W8XYZ"}});
    files.WriteBalancedIndex();
    files.WriteDeletedList(2, {});
    block = Handed();
    block.savedRecord = 2;
    Run("{Esc}");
    EXPECT_EQ(RowAtWait(0, 4).substr(18, 5), "W8XYZ");
    EXPECT_EQ(HandedTo(), "kwrank5");
    EXPECT_EQ(Handed().actionCode, 411);
}

// The default record's new date and a QSL mark are written while kwdesk runs; when it hands
// control on, every write is forced out to stable storage.
TEST_F(Kwdesk, LeavingHandsOverWithEveryWriteOfTheLogbookForcedOut) {
    WriteLogbook({{.call = "W8XYZ"}});
    std::optional<std::uint64_t> unsynced;
    harness.suite->Register("kwhub", [&unsynced](Context&) {
        unsynced = FileCounters().unsyncedWrites;
        return EndRun(0);
    });
    RunShowing(2, "QS{Esc}");
    EXPECT_EQ(unsynced, 0u);
    EXPECT_EQ(FieldText(files.Record("HCONTACT.DAT", contact_record::kLength, 2),
                        contact_record::kQslMarks),
              "YN");
}

// A stop that comes right after a contact is saved tells the operator it is saved, whole,
// whether it ends with the runner's report or, once a label was printed, with the error trap.
// The disk fails as the first key of the next add is taken.
TEST_F(Kwdesk, AStopAfterASaveTellsThatTheContactIsSaved) {
    struct Case {
        const char* before;  // keys before the add
        int status;
        std::vector<std::string> lines;  // down to line 25
    } cases[] = {
        {"",
         exit_status::kFileError,
         {"Kestrel stopped: cannot read HCONTACT.DAT: Input/output error. The contact",
          "W8XYZ is saved as entry 2.  Press a key."}},
        {"QL", exit_status::kErrorTrap, {"The contact W8XYZ is saved as entry 2.", "ERL = 300"}},
    };
    std::size_t taken = 0;  // keys taken by the cases before
    for (const Case& c : cases) {
        WriteLogbook({{.call = "W1AAA"}});
        // The key after the Y that answers "Is Entry Correct", the ninth key of the add.
        const std::size_t before = std::string(c.before).size();
        harness.keys.WhenTaking(taken + before + 10, [this] {
            throw FileError(files.Path("HCONTACT.DAT"), "cannot read", EIO);
        });
        bool trap = c.status == exit_status::kErrorTrap;
        EXPECT_EQ(Run(std::string(c.before) + "AW8XYZ{Enter}{Esc}Yx" + (trap ? "" : "x")),
                  c.status);
        taken += before + 10 + (trap ? 0 : 1);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            int row = static_cast<int>(26 - c.lines.size() + i);
            EXPECT_EQ(Row(row).substr(0, c.lines[i].size()), c.lines[i]) << c.before;
        }
        EXPECT_EQ(FieldText(files.Record("HCONTACT.DAT", contact_record::kLength, 3),
                            contact_record::kStation),
                  "W8XYZ         ");
    }
}

TEST_F(Kwdesk, StartedOnItsOwnItStartsKwstartAfresh) {
    harness.Run("kwdesk");
    EXPECT_EQ(HandedTo(), "kwstart");
    EXPECT_TRUE(IsColdStart(Handed()));
    EXPECT_EQ(files.Read("HCONTACT.DAT"), "");
}

TEST_F(Kwdesk, DataAndProgramsOnDriveAAskForTheDisketteAtStartAndBeforeLeaving) {
    std::filesystem::path driveA = harness.MapDrive('A');
    std::filesystem::copy(testing::SuiteHarness::LayoutDirectory() / "HAMFILE.B01", driveA);
    block.dataPath = "A:";
    block.programPath = "A:";
    files = testing::LogbookFixture(driveA);
    WriteLogbook({{.call = "W8XYZ"}});
    Run("{Enter}{Esc}{Enter}");
    EXPECT_EQ(RowAtWait(0, 25).substr(0, 31), "Insert  DATA  diskette into Dri");
    EXPECT_EQ(RowAtWait(2, 25).substr(0, 34), "Insert  PROGRAM  diskette into Dri");
    EXPECT_EQ(HandedTo(), "kwhub");
}

// The error trap: until the first label a file the system refuses ends the run with the
// runner's report; after it, with "ERL = " and the place. The disk fails as the S of the QSL
// menu is taken.
TEST_F(Kwdesk, AFileErrorEndsTheRunThroughTheErrorTrapOnceALabelWasPrinted) {
    struct Case {
        const char* keys;
        int status;
        const char* report;
    } cases[] = {
        {"QS{Enter}", 74, "Kestrel stopped: cannot read HCONTACT.DAT"},
        {"QLQS", exit_status::kErrorTrap, "ERL = 600"},
    };
    std::size_t taken = 0;  // keys taken by the cases before
    for (const Case& c : cases) {
        WriteLogbook({{.call = "W8XYZ"}, {.call = "K2ABC"}});
        harness.keys.WhenTaking(taken + std::string(c.keys).find('S') + 1, [this] {
            throw FileError(files.Path("HCONTACT.DAT"), "cannot read", EIO);
        });
        EXPECT_EQ(RunShowing(3, c.keys), c.status) << c.keys;
        taken += 3;
        std::string screen;
        for (int row = 1; row <= 25; ++row)
            screen += Row(row);
        EXPECT_NE(screen.find(c.report), std::string::npos) << c.keys << "\n" << screen;
    }
}

}  // namespace
}  // namespace kestrel
