#include "platform/drives.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/file_error.hpp"
#include "platform/record_file.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

void Touch(const fs::path& path) {
    std::ofstream(path) << "x";
}

TEST(Drives, MapsDataAndProgramPrefixes) {
    TempDir cwd, driveB, layouts;
    Drives drives({cwd.Path(), {{'B', driveB.Path()}}, layouts.Path()});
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
    Drives drives({cwd.Path(), {}, cwd.Path()});
    EXPECT_EQ(drives.DataFile("HCONTACT.DAT"), cwd.Path() / "hcontact.dat");
    EXPECT_EQ(drives.DataFile("Hmcounty.KEY"), cwd.Path() / "Hmcounty.KEY") << "new: exact name";
    EXPECT_EQ(drives.CurrentDirectoryFile("DATAPROG"), cwd.Path() / "DATAPROG");
}

TEST(Drives, ASecondRunCannotOpenTheSameLogbook) {
    TempDir cwd;
    Drives first({cwd.Path(), {}, cwd.Path()});
    Drives second({cwd.Path(), {}, cwd.Path()});
    first.DataFile("HCONTACT.DAT");
    EXPECT_THROW(second.DataFile("HCONTACT.DAT"), RunStopped);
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

}  // namespace
}  // namespace kestrel
