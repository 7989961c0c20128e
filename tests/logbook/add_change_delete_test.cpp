#include "logbook/add_change_delete.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desk_harness.hpp"
#include "shared/data_files.hpp"

namespace kestrel {
namespace {

using testing::Contact;
using testing::DeskTest;
using testing::FileSizeLimit;
using testing::InKeyOrder;
using testing::KeyRow;
using namespace contact_record;

// text as a field of the span holds it, padded with blanks.
std::string Padded(std::string_view text, FieldSpan span) {
    return FieldText(text, 1, span.length);
}

// Adds W8XYZ and takes what the form offers.
const std::string kAddW8xyz = "AW8XYZ{Enter}{Esc}Y";

// Three contacts in three districts, records 2 to 4.
const std::vector<Contact> kThreeDistricts = {
    {.call = "W1AAA"}, {.call = "W5BBB", .date = "02-03-89"}, {.call = "W9CCC"}};

class AddChangeDelete : public DeskTest {
protected:
    std::string Record(int record) const { return files.Record("HCONTACT.DAT", kLength, record); }
    std::vector<int> KeyOrder() const { return InKeyOrder(files.KeyRows()); }
};

TEST_F(AddChangeDelete, AnAddSeriesSavesTheLaterValuesAndDatesTheDefaultRecord) {
    WriteLogbook({{.call = "K1ABC", .date = "01-02-89"}});
    Run("AW8XYZ{Enter}{CtrlEnd}031589{Enter}{Esc}N"
        "{Enter}{CtrlEnd}031689{Enter}{Esc}Y"
        "{Esc}{Esc}");

    EXPECT_EQ(files.Read("HCONTACT.DAT").size(), 3u * 255) << "one record written";
    EXPECT_EQ(FieldText(Record(3), kStation), "W8XYZ         ");
    EXPECT_EQ(FieldText(Record(3), kDate), "03-16-89");
    EXPECT_EQ(FieldText(Record(3), kCallKey), "  8XYZ W");
    EXPECT_EQ(FieldText(Record(3), kQslMarks), "NN") << "a station never worked";
    EXPECT_EQ(FieldText(Record(1), kDate), "03-16-89");
    EXPECT_EQ(KeyOrder(), (std::vector<int>{2, 3}));
    EXPECT_EQ(files.ListValues(), (std::vector<double>{3, 2}));

    // The next add of the series: what was saved, and the default record's new date.
    EXPECT_EQ(RowAtEnd(1, 3).substr(6, 25), "Last QSO : W8XYZ         ");
    EXPECT_EQ(RowAtEnd(1, 1).substr(46, 5), "    2");
    EXPECT_EQ(RowAtEnd(1, 4).substr(44, 8), "03-16-89");
    // Esc at its Station Worked ended the series and blanked the lines of the last contact.
    EXPECT_EQ(RowAtEnd(0, 3), std::string(80, ' '));
    EXPECT_EQ(RowAtEnd(0, 4).substr(18, 5), "W8XYZ") << "the contact added last is shown";
    EXPECT_EQ(HandedTo(), "kwhub");
}

TEST_F(AddChangeDelete, GoingBackToAnUnchangedCallKeepsWhatWasTypedOverTheLastContact) {
    WriteLogbook({{.call = "W8XYZ", .date = "03-01-88", .name = "JOHN"}});
    std::string pastDateToMode;
    for (int field = 0; field < 7; ++field)
        pastDateToMode += "{Enter}";
    Run("AW8XYZ{Enter}" + pastDateToMode + "{CtrlEnd}JACK{Enter}{Esc}N{Enter}{Esc}Y{Esc}{Esc}");
    EXPECT_EQ(FieldText(Record(3), kName), Padded("JACK", kName));
    EXPECT_EQ(FieldText(Record(3), kQslMarks), "DD");
}

TEST_F(AddChangeDelete, AnAddLeftWithEscWritesNothing) {
    for (const char* keys : {"A{Esc}{Esc}", "AW8XYZ{Enter}{Esc}{Esc}{Esc}",
                             "AW8XYZ{Enter}{Down}{Down}{Esc}N{Esc}{Esc}"}) {
        WriteLogbook({{.call = "K1ABC"}});
        std::vector<std::string> before = Snapshot();
        Run(keys);
        EXPECT_EQ(Snapshot(), before) << keys;
        EXPECT_EQ(RowAtEnd(0, 3), std::string(80, ' ')) << keys;
    }
}

TEST_F(AddChangeDelete, DeleteEmptiesTheRecordAndTheNextAddReusesAndRelinksIt) {
    WriteLogbook(kThreeDistricts);
    RunShowing(3, "DYC{Esc}");
    EXPECT_EQ(RowAtEnd(2, 25).substr(0, 55),
              "Delete ABOVE Record, Are You Sure   Y  /  N  /  ESC   (");
    EXPECT_EQ(Record(3), Record(1));
    EXPECT_EQ(KeyOrder(), (std::vector<int>{2, 4}));
    EXPECT_EQ(files.ListValues(), (std::vector<double>{4, 3, 3}));
    EXPECT_EQ(RowAtEnd(0, 4).substr(18, 14), std::string(14, ' '));
    EXPECT_EQ(RowAtEnd(0, 1).substr(46, 5), "    2") << "the deleted record is shown";

    Run("AW5NEW{Enter}{Esc}Y{Esc}{Esc}");
    EXPECT_EQ(FieldText(Record(3), kStation), Padded("W5NEW", kStation));
    EXPECT_EQ(files.Read("HCONTACT.DAT").size(), 4u * 255);
    EXPECT_EQ(KeyOrder(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(files.ListValues()[1], 2) << "the list is empty again";
}

TEST_F(AddChangeDelete, DeleteIsRefusedForTheDefaultRecordADeletedOneAndAnythingButY) {
    struct Case {
        double record;
        const char* keys;
    } cases[] = {{1, "D{Esc}"}, {3, "D{Esc}"}, {2, "DN{Esc}"}, {2, "D{Esc}{Esc}"}};
    for (const Case& c : cases) {
        WriteLogbook({{.call = "W1AAA"}, {}}, {3});
        std::vector<std::string> before = Snapshot();
        RunShowing(c.record, c.keys);
        EXPECT_EQ(Snapshot(), before) << c.record << " " << c.keys;
    }
}

TEST_F(AddChangeDelete, ACallOfAnotherDistrictMovesTheContactInKeyOrder) {
    WriteLogbook(kThreeDistricts);
    RunShowing(2, "C{CtrlEnd}W7AAA{Enter}{Esc}Y{Esc}");
    EXPECT_EQ(FieldText(Record(2), kCallKey), "  7AAA W");
    EXPECT_EQ(KeyOrder(), (std::vector<int>{3, 2, 4}));
    EXPECT_EQ(RowAtEnd(0, 4).substr(18, 5), "W7AAA");
}

TEST_F(AddChangeDelete, AChangeThatKeepsTheCallLeavesTheKeyFileAlone) {
    WriteLogbook(kThreeDistricts);
    std::string keys = files.Read("HCONTACT.KEY");
    RunShowing(3, "C{Enter}{CtrlEnd}010289{Enter}{Esc}Y{Esc}");
    EXPECT_EQ(FieldText(Record(3), kDate), "01-02-89");
    EXPECT_EQ(FieldText(Record(3), kStation), Padded("W5BBB", kStation));
    EXPECT_EQ(files.Read("HCONTACT.KEY"), keys);
}

TEST_F(AddChangeDelete, TheDefaultRecordIsChangedWithoutItsStationWorked) {
    WriteLogbook(kThreeDistricts);
    std::string keys = files.Read("HCONTACT.KEY");
    // Up above the first field walks again from the last, the note.
    Run("C{Up}HELLO{Enter}Y{Esc}");
    EXPECT_EQ(FieldText(Record(1), kNote), Padded("HELLO", kNote));
    EXPECT_EQ(FieldText(Record(1), kStation), Padded("", kStation));
    EXPECT_EQ(FieldText(Record(1), kCallKey), Padded("", kCallKey));
    EXPECT_EQ(files.Read("HCONTACT.KEY"), keys);
}

TEST_F(AddChangeDelete, ADeletedRecordIsNotChanged) {
    WriteLogbook({{.call = "W1AAA"}, {}}, {3});
    std::vector<std::string> before = Snapshot();
    RunShowing(3, "C{Esc}");
    EXPECT_EQ(Snapshot(), before);
}

// Narrow links hold records 1 to 9999: the add that takes record 10000 moves the index to the
// wide form in the same operation, and line 25 says so once. Records 3 to 9998 are deleted ones
// the list does not offer.
TEST_F(AddChangeDelete, AnAddPastWhatNarrowLinksHoldMovesTheIndexToTheWideForm) {
    std::vector<Contact> contacts(9997);
    contacts.front().call = "W1AAA";
    WriteLogbook(contacts);
    Run(kAddW8xyz + "{Esc}{Esc}");
    EXPECT_EQ(files.Read("HCONTACT.DAT").size(), 9999u * 255);
    EXPECT_EQ(files.Read("HCONTACT.KEY").size(), 9999u * 13) << "still narrow";
    EXPECT_EQ(KeyOrder(), (std::vector<int>{2, 9999}));
    EXPECT_EQ(RowAtEnd(1, 1).substr(46, 5), " 9998");

    Run(kAddW8xyz + "{Enter}{Esc}{Esc}");
    EXPECT_EQ(RowAtEnd(2, 25),
              "Index now wide: programs of the original kind cannot read it, press  ENTER      ");
    EXPECT_EQ(FieldText(Record(10000), kStation), Padded("W8XYZ", kStation));
    const std::string keys = files.Read("HCONTACT.KEY");
    EXPECT_EQ(keys.size(), 10000u * 23);
    EXPECT_TRUE(keys.starts_with("WIDEKEY"));
    EXPECT_EQ(KeyOrder(), (std::vector<int>{2, 9999, 10000}));
    EXPECT_EQ(testing::LogbookFaults(files), std::vector<std::string>{});
    EXPECT_EQ(HandedTo(), "kwhub");

    Run(kAddW8xyz + "{Esc}{Esc}");
    EXPECT_EQ(KeyOrder(), (std::vector<int>{2, 9999, 10000, 10001}));
    EXPECT_EQ(HandedTo(), "kwhub") << "no notice the second time, no rebuild";
}

// The disk full at the end of the contact file, or 100 bytes into the new record: the write that
// fails half-way leaves nothing behind, the file is cut back to its whole records.
TEST_F(AddChangeDelete, AContactThatCannotBeWrittenIsNotSavedAtAll) {
    for (rlim_t limit : {2 * 255, 2 * 255 + 100}) {
        WriteLogbook({{.call = "W1AAA"}});
        std::vector<std::string> before = Snapshot();
        {
            FileSizeLimit full(limit);
            Run(kAddW8xyz + "{Enter}{Esc}");
        }
        EXPECT_EQ(RowAtEnd(1, 23).substr(0, 42), "Cannot write HCONTACT.DAT: File too large ");
        EXPECT_EQ(RowAtEnd(1, 24), std::string(80, ' '));
        EXPECT_EQ(RowAtEnd(1, 25).substr(0, 42), "The contact is  NOT  saved, press  ENTER  ");
        EXPECT_EQ(Snapshot(), before) << limit;
        EXPECT_EQ(RowAtEnd(0, 3), std::string(80, ' ')) << "no \"Last QSO\"";
        EXPECT_EQ(Handed().actionCode, 0);
    }
}

TEST_F(AddChangeDelete, ADeleteThatCannotBeWrittenPutsTheContactBackInTheIndex) {
    WriteLogbook(kThreeDistricts);
    std::string contacts = files.Read("HCONTACT.DAT");
    {
        FileSizeLimit full(2 * 255);
        RunShowing(3, "DY{Enter}{Esc}");
    }
    EXPECT_EQ(RowAtEnd(1, 25).substr(0, 44), "The contact is  NOT  deleted, press  ENTER  ");
    EXPECT_EQ(files.Read("HCONTACT.DAT"), contacts);
    EXPECT_EQ(KeyOrder(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(files.ListValues()[1], 2);
    EXPECT_EQ(HandedTo(), "kwhub");
}

// An index that reports damage refuses to change; a change or a delete is then not done at
// all, and the index is rebuilt when kwdesk ends.
TEST_F(AddChangeDelete, ADamagedIndexLeavesEveryFileAsItWasAndAsksForARebuild) {
    struct Case {
        std::vector<KeyRow> keys;
        const char* script;
        const char* notDone;
    } cases[] = {
        // Record 4 hangs from record 2, which does not hold it.
        {{{1, 0, 2, 0, ' '}, {2, 0, 0, 1, 'R'}, {4, 0, 0, 2, 'R'}}, "DY{Enter}", "deleted"},
        {{{1, 0, 2, 0, ' '}, {2, 0, 0, 1, 'R'}, {4, 0, 0, 2, 'R'}},
         "C{CtrlEnd}W7CCC{Enter}{Esc}Y{Enter}",
         "saved"},
    };
    for (const Case& c : cases) {
        WriteLogbook({{.call = "W1AAA"}, {}, {.call = "W9CCC"}}, {3});
        files.WriteKeyFile(c.keys);
        std::vector<std::string> before = Snapshot();
        RunShowing(4, c.script + std::string("{Esc}"));
        EXPECT_EQ(Snapshot(), before) << c.script;
        EXPECT_EQ(RowAtEnd(1, 23).substr(0, 36), "The index of the logbook is damaged.");
        EXPECT_EQ(RowAtEnd(1, 24).substr(0, 48),
                  "The index is rebuilt when you leave the logbook.");
        std::string notice = "The contact is  NOT  " + std::string(c.notDone) + ", press";
        EXPECT_EQ(RowAtEnd(1, 25).substr(0, notice.size()), notice) << c.script;
        EXPECT_EQ(HandedTo(), "kwrank5") << c.script;
        EXPECT_EQ(Handed().actionCode, 412) << c.script;
        EXPECT_TRUE(std::filesystem::exists(files.Path("kestrel-rebuild"))) << c.script;
    }
}

// A damaged index costs no typed contact: it is written into the contact file and taken by the
// deleted-entry list, the index (which refused it, writing nothing) is rebuilt when kwdesk
// ends, and the operator is told both. The dupe check that met the damage first has told of
// it, and the form goes on with its hints. The add series goes on.
TEST_F(AddChangeDelete, AnAddOnADamagedIndexSavesTheContactAndAsksForARebuild) {
    WriteLogbook({{.call = "W1AAA"}, {}, {.call = "W9CCC"}}, {3});
    // The root's right child lies past the end of the key file.
    files.WriteKeyFile({{1, 0, 2, 0, ' '}, {2, 0, 7, 1, 'R'}});
    std::string keys = files.Read("HCONTACT.KEY");
    Run("AW8XYZ{Enter}{Enter}{Esc}Y{Enter}{Esc}{Esc}");
    EXPECT_EQ(RowAtEnd(5, 25).substr(0, 55),
              "Earlier contacts of this station may be missed, press  ");
    EXPECT_EQ(RowAtEnd(4, 25).substr(0, 28), " SHIFT \x18   Previous Question");
    EXPECT_EQ(RowAtEnd(4, 23), std::string(80, ' '));
    EXPECT_EQ(FieldText(Record(3), kStation), Padded("W8XYZ", kStation));
    EXPECT_EQ(FieldText(Record(3), kCallKey), "  8XYZ W");
    EXPECT_EQ(files.ListValues(), (std::vector<double>{4, 2, 3})) << "record 3 taken";
    EXPECT_EQ(files.Read("HCONTACT.KEY"), keys);
    EXPECT_EQ(RowAtEnd(2, 23).substr(0, 37), "The index of the logbook is damaged. ");
    EXPECT_EQ(RowAtEnd(2, 24).substr(0, 49), "The index is rebuilt when you leave the logbook. ");
    EXPECT_EQ(RowAtEnd(2, 25).substr(0, 37), "The contact is saved, press  ENTER   ");
    EXPECT_EQ(RowAtEnd(1, 3).substr(6, 16), "Last QSO : W8XYZ") << "the next add of the series";
    EXPECT_EQ(HandedTo(), "kwrank5");
    EXPECT_EQ(Handed().actionCode, 412);
    EXPECT_EQ(Handed().savedRecord, 3);
    EXPECT_TRUE(std::filesystem::exists(files.Path("kestrel-rebuild")));
}

// A contact file grown past what its narrow key file can link (entry 10000, record 10001, added
// elsewhere) has an index that cannot hold it: the logbook asks for the rebuild, which writes
// the wide form, before it shows anything.
TEST_F(AddChangeDelete, ALogbookGrownPastItsNarrowIndexIsRebuiltFirst) {
    std::vector<Contact> contacts(10000);
    contacts.front().call = "W1AAA";
    contacts.back().call = "W9ZZZ";
    files.WriteContacts(contacts);
    files.WriteKeyFile({{1, 0, 2, 0, ' '}, {2, 0, 0, 1, 'R'}});
    files.WriteDeletedList(10001, {});
    files.Write("KWOWNER.DAT", testing::OwnerRecord());
    const std::string keys = files.Read("HCONTACT.KEY");
    RunShowing(10001, "");
    EXPECT_EQ(HandedTo(), "kwrank5");
    EXPECT_EQ(Handed().actionCode, 412);
    EXPECT_EQ(files.Read("HCONTACT.KEY"), keys);
}

// A key file write that fails while the new contact is linked: the contact and the list are
// put back with the index, by the journal, so no rebuild is needed. The root is record 81,
// whose key record lies beyond the file size limit; the new contact reuses record 2, inside it,
// and the journal fits under it.
TEST_F(AddChangeDelete, AKeyFileThatCannotBeWrittenLeavesTheContactUnsaved) {
    std::vector<Contact> contacts(79);
    contacts.push_back({.call = "W1AAA"});
    WriteLogbook(contacts, {2});
    std::vector<std::string> before = Snapshot();
    {
        FileSizeLimit full(1024);
        Run(kAddW8xyz + "{Enter}{Esc}");
    }
    EXPECT_EQ(RowAtEnd(1, 23).substr(0, 30), "Cannot write HCONTACT.KEY: Fil");
    EXPECT_EQ(RowAtEnd(1, 24), std::string(80, ' '));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Handed().actionCode, 0);
    EXPECT_FALSE(std::filesystem::exists(files.Path("kestrel-rebuild")));
}

}  // namespace
}  // namespace kestrel
