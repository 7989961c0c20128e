// A logbook that the system will not let this run write, through a read-only set-up file or a
// read-only folder: it opens and shows its contacts, every change is refused with a word that
// the logbook is read-only, and no file of the folder changes by a byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "desk_harness.hpp"
#include "support/write_refusal.hpp"

namespace kestrel {
namespace {

using testing::WriteRefused;
namespace fs = std::filesystem;

class ReadOnlyLogbook : public testing::DeskTest {
protected:
    // Every file of the folder by name, with its bytes.
    std::map<std::string, std::string> Folder() const {
        // The map is ordered by name, so two snapshots compare equal whatever order the system
        // lists the folder in. A file added or removed, such as a journal left behind, shows up as
        // well as changed bytes.
        std::map<std::string, std::string> bytes;
        for (const fs::directory_entry& entry : fs::directory_iterator(harness.folder.Path()))
            bytes[entry.path().filename().string()] = files.Read(entry.path().filename().string());
        return bytes;
    }

    struct ReadOnlyPart {
        const char* what;
        fs::path path;
        // The errno value with which a write to the path is refused: EACCES for the file, EROFS
        // for the folder.
        int error;
    };
    std::vector<ReadOnlyPart> Parts() const {
        return {{"a read-only set-up file", files.Path("KWOWNER.DAT"), EACCES},
                {"a read-only folder", harness.folder.Path(), EROFS}};
    }
};

TEST_F(ReadOnlyLogbook, OpensAndShowsItsContacts) {
    for (const ReadOnlyPart& part : Parts()) {
        SCOPED_TRACE(part.what);
        WriteLogbook({{.call = "W1AAA"}, {.call = "W5BBB"}});
        const auto before = Folder();
        {
            // The refusal ends with these braces, since the next turn has to write its logbook
            // again.
            WriteRefused refused(part.path, part.error);
            // The desk opens on the default record at wait 0, so the two Downs show W1AAA and
            // W5BBB at waits 1 and 2. F then finds W1AAA, and the last wait, the one that takes
            // Esc, shows it.
            Run("{Down}{Down}FW1AAA{Enter}{Esc}");
        }
        EXPECT_EQ(RowAtWait(1, 4).substr(0, 23), " Station Worked : W1AAA") << "Down";
        EXPECT_EQ(RowAtWait(2, 4).substr(0, 23), " Station Worked : W5BBB") << "Down";
        EXPECT_EQ(RowAtEnd(0, 4).substr(0, 23), " Station Worked : W1AAA") << "found";
        EXPECT_EQ(HandedTo(), "kwhub");
        EXPECT_EQ(Folder(), before);
        harness.NewProcess();
    }
}

TEST_F(ReadOnlyLogbook, EveryChangeIsRefusedWithWhyAndTheFilesStayAsTheyAre) {
    struct Change {
        const char* what;
        double shown;  // 0: the default record, dated yesterday
        const char* keys;
        const char* outcome;  // line 25 of the notice
    } changes[] = {
        {"an add", 1, "AW8NEW{Enter}{Esc}Y{Enter}{Esc}", "The contact is  NOT  saved"},
        {"a delete", 2, "DY{Enter}{Esc}", "The contact is  NOT  deleted"},
        {"a QSL mark", 2, "QS{Enter}{Esc}", "The QSL mark is  NOT  changed"},
        {"the default record's date", 0, "{Enter}{Esc}",
         "Today's date is  NOT  written into the default record"},
    };
    for (const ReadOnlyPart& part : Parts()) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(part.what) + ", " + change.what);
            WriteLogbook({{.call = "W1AAA"}, {.call = "W5BBB"}});
            if (change.shown == 0) {
                std::string contacts = files.Read("HCONTACT.DAT");
                // The string is the whole file, and the field's offset counts from its start, so
                // this changes the date of the default record alone.
                PutField(contacts, contact_record::kDate, "05-31-89");
                files.Write("HCONTACT.DAT", contacts);
            }
            const auto before = Folder();
            {
                WriteRefused refused(part.path, part.error);
                // A plain run starts on the default record, which suits the add and the date. The
                // delete and the mark need a real contact, so they start with record 2, W1AAA, on
                // the screen.
                if (change.shown <= 1) {
                    Run(change.keys);
                } else {
                    RunShowing(change.shown, change.keys);
                }
            }
            std::string notice;
            // Each key string ends in Enter and Esc. Esc is taken at the last wait, so the one
            // before it shows the notice that Enter answers. Joining the rows frees the search
            // from knowing which of them holds the words.
            for (int row = 20; row <= 24; ++row)
                notice += RowAtEnd(1, row);
            EXPECT_NE(notice.find("The logbook is read-only: cannot write "), std::string::npos)
                << notice;
            EXPECT_EQ(RowAtEnd(1, 25).substr(0, std::string(change.outcome).size()),
                      change.outcome);
            EXPECT_EQ(HandedTo(), "kwhub");
            EXPECT_EQ(Folder(), before);
            // The next case must start as a fresh run, with nothing carried over from this one.
            harness.NewProcess();
        }
    }
}

}  // namespace
}  // namespace kestrel
