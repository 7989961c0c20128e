#include "platform/drives.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/file_error.hpp"
#include "platform/file_replace.hpp"
#include "platform/record_file.hpp"
#include "platform/text_items.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Records of six bytes, as the journal of the recovery test writes them.
const CoveredFile kCoverage[] = {{"HCONTACT.DAT", 6}};

void Touch(const fs::path& path) {
    std::ofstream(path) << "x";
}

TEST(Drives, MapsDataAndProgramPrefixes) {
    TempDir cwd, driveB, layouts;
    Drives drives({cwd.Path(), {{'B', driveB.Path()}}, layouts.Path(), kCoverage});
    EXPECT_EQ(drives.DataFile("HCONTACT.DAT"), cwd.Path() / "HCONTACT.DAT");
    EXPECT_EQ(drives.DataFile("B:HCONTACT.DAT"), driveB.Path() / "HCONTACT.DAT");
    EXPECT_EQ(drives.DataFile("c:HCONTACT.DAT"), cwd.Path() / "HCONTACT.DAT") << "unmapped";
    EXPECT_EQ(drives.ProgramFile("HAMFILE.B01"), layouts.Path() / "HAMFILE.B01");
    EXPECT_EQ(drives.ProgramFile("D:HAMFILE.B01"), layouts.Path() / "HAMFILE.B01");
    EXPECT_EQ(drives.ProgramFile("B:HAMFILE.B01"), driveB.Path() / "HAMFILE.B01");
}

TEST(Drives, MatchesExistingNamesWithoutRegardToCase) {
    TempDir cwd;
    Touch(cwd.Path() / "hcontact.dat");
    Drives drives({cwd.Path(), {}, cwd.Path(), kCoverage});
    EXPECT_EQ(drives.DataFile("HCONTACT.DAT"), cwd.Path() / "hcontact.dat");
    EXPECT_EQ(drives.DataFile("Hmcounty.KEY"), cwd.Path() / "Hmcounty.KEY") << "new: exact name";
    EXPECT_EQ(drives.CurrentDirectoryFile("DATAPROG"), cwd.Path() / "DATAPROG");
}

TEST(Drives, ASecondRunCannotOpenTheSameLogbook) {
    TempDir cwd;
    Drives first({cwd.Path(), {}, cwd.Path(), kCoverage});
    Drives second({cwd.Path(), {}, cwd.Path(), kCoverage});
    first.DataFile("HCONTACT.DAT");
    EXPECT_THROW(second.DataFile("HCONTACT.DAT"), RunStopped);
}

// A journal left by a change cut short is recovered as the folder is locked, before the first
// file of it is named to a caller: told at once to the one who listens, or kept for the one who
// asks (a tool without a screen). Its journal is the folder's for the rest of the run; an
// emptied one goes with the run.
TEST(Drives, TheLockRecoversTheFoldersJournalBeforeAnyFileIsUsed) {
    TempDir cwd, driveB;
    for (bool listening : {false, true}) {
        {
            std::ofstream(cwd.Path() / "HCONTACT.DAT") << "before";
            RollbackJournal journal(cwd.Path(), kCoverage);
            JournaledFile contacts("HCONTACT.DAT", 6, 6);
            contacts.Change(0, "before", "half-w");
            contacts.Change(6, {}, "ritten and more");
            journal.Write({contacts});
            std::ofstream(cwd.Path() / "HCONTACT.DAT") << "half-written";
        }
        Drives drives({cwd.Path(), {{'B', driveB.Path()}}, cwd.Path(), kCoverage});
        std::vector<Drives::Recovery> told;
        if (listening) {
            drives.SetRecoveryNotice([&](const Drives::Recovery& found) { told.push_back(found); });
        }
        drives.DataFile("B:QXDELF01.DAT");
        EXPECT_TRUE(told.empty() && drives.TakeRecoveries().empty()) << "another folder";
        fs::path contacts = drives.DataFile("KWOWNER.DAT").parent_path() / "HCONTACT.DAT";
        EXPECT_EQ(ReadTextFile(contacts), "before");
        std::vector<Drives::Recovery> found = listening ? told : drives.TakeRecoveries();
        ASSERT_EQ(found.size(), 1u) << listening;
        EXPECT_EQ(found[0].folder, fs::weakly_canonical(cwd.Path()));
        EXPECT_EQ(found[0].found.outcome, JournalRecovery::Outcome::kUndone);
        EXPECT_TRUE(drives.TakeRecoveries().empty());

        RollbackJournal& journal = drives.JournalOf(cwd.Path());
        EXPECT_EQ(&journal, &drives.JournalOf(contacts.parent_path()));
        journal.Write({JournaledFile("HCONTACT.DAT", 6, 6)});
        journal.Clear();
        EXPECT_TRUE(fs::exists(journal.Path()));
    }
    EXPECT_FALSE(fs::exists(cwd.Path() / kJournalName)) << "released with the run";
}

TEST(RecordFile, ReadsNulsPastTheEndAndGrowsOnWrite) {
    TempDir cwd;
    RecordFile file = RecordFile::Open(cwd.Path() / "F.DAT", 4);
    EXPECT_EQ(file.Length(), 0u);
    std::string buffer = "junk";
    file.Read(3, buffer);
    EXPECT_EQ(buffer, std::string(4, '\0'));
    file.Write(2, "ab");
    EXPECT_EQ(file.Length(), 8u);
    file.Read(2, buffer);
    EXPECT_EQ(buffer, std::string("ab\0\0", 4));
    EXPECT_THROW(file.Write(0, "zz"), FileError);
}

// Taking the lock removes what a whole-file replacement of one of Kestrel's own files left
// beside it, in any case of letters, and a link of that name without touching what it names;
// what other programs keep there under such a name, and folders, stay.
TEST(Drives, TheLockRemovesTheLeftoversOfReplacementsThatNeverHappened) {
    TempDir cwd, elsewhere;
    Touch(elsewhere.Path() / "target");
    const std::pair<const char*, bool> cases[] = {
        {"KWOWNER.DAT.kestrel-new", true},
        {"kwowner.dat.kestrel-new", true},
        {"kestrel-rebuild.kestrel-new", true},
        {"HCONTACT.KEY.kestrel-new", true},
        {"Hmcounty.KEY.kestrel-new", true},
        {"HCONTACT.DAT.kestrel-new", true},
        {"mylog.adi.kestrel-new", false},
        {"KWOWNER.DAT", false},
        {".kestrel-new", false},
        {"KWOWNER.DAT.kestrel-new.old", false},
    };
    for (const auto& [name, removed] : cases)
        Touch(cwd.Path() / name);
    fs::create_symlink(elsewhere.Path() / "target", cwd.Path() / "hcontact.key.kestrel-new");
    fs::create_directory(cwd.Path() / "Hmcounty.key.kestrel-new");

    Drives drives({cwd.Path(), {}, cwd.Path(), kCoverage});
    drives.DataFile("HCONTACT.DAT");
    for (const auto& [name, removed] : cases)
        EXPECT_EQ(fs::exists(cwd.Path() / name), !removed) << name;
    EXPECT_FALSE(fs::is_symlink(cwd.Path() / "hcontact.key.kestrel-new")) << "the link removed";
    EXPECT_EQ(ReadTextFile(elsewhere.Path() / "target").value_or(""), "x") << "not what it names";
    EXPECT_TRUE(fs::is_directory(cwd.Path() / "Hmcounty.key.kestrel-new")) << "a folder stays";
}

}  // namespace
}  // namespace kestrel
