// An import ended at any moment, by a fault at any write or sync or by kill -9 of the real
// program, leaves the logbook holding none of the file's QSOs or all of them, sound.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "adif/kwadif_status.hpp"
#include "kwadif_fixture.hpp"
#include "platform/drives.hpp"
#include "platform/journal.hpp"
#include "shared/journaled_files.hpp"
#include "shared/record_layout.hpp"
#include "support/fault_injection.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;
namespace fs = std::filesystem;
using testing::ContactWith;

constexpr std::uint64_t kNever = ~std::uint64_t{0};

class KwadifCrash : public testing::KwadifTest {
protected:
    // A logbook of a few contacts with a deleted record among them.
    void Prepare(int contacts) {
        std::vector<std::string> records;
        for (int i = 0; i < contacts; ++i)
            records.push_back(ContactWith({{cr::kTimeOn, std::to_string(1000 + i % 60)}}));
        records[1] = "";
        WriteLogbook(records);
        fs::remove(files.Path(kJournalName));
    }

    // The next start of the logbook: its lock taken and its journal recovered.
    void NextStart() const {
        Drives(WithJournaledFiles({folder.Path(), {}, {}})).DataFile("HCONTACT.DAT");
    }
};

TEST_F(KwadifCrash, AnImportEndedAtAnyWriteOrSyncLeavesNoneOrAllOfIt) {
    const std::string file = WriteFile("in.adi", testing::ManyQsos(4));
    Prepare(4);
    const std::vector<std::string> before = Snapshot();
    ASSERT_FALSE(testing::RunUntilFault(kNever, [&] { Run({"import", file}); }));
    const std::vector<std::string> after = Snapshot();
    ASSERT_EQ(Contacts().size(), 3u + 4u);
    ASSERT_EQ(LogbookFaults(files), std::vector<std::string>{});

    int none = 0;
    int undone = 0;
    const std::uint64_t events = testing::FaultAtEveryEvent(
        [&] { Prepare(4); },
        [&] {
            Run({"import", file});
        },
        [&](std::uint64_t k) {
            // kwadif's own next run puts back what the journal holds, and says so.
            const testing::KwadifRun next = Run({"export"});
            EXPECT_EQ(next.status, kwadif_status::kDone) << next.err;
            const std::vector<std::string> now = Snapshot();
            EXPECT_TRUE(now == before || now == after) << "ended at event " << k;
            none += now == before ? 1 : 0;
            undone += next.err.starts_with(
                          "kwadif: An interrupted change was undone. The logbook is as it was "
                          "before that change.\n")
                          ? 1
                          : 0;
            EXPECT_EQ(LogbookFaults(files), std::vector<std::string>{}) << "ended at event " << k;
            EXPECT_FALSE(fs::exists(files.Path(kJournalName))) << "ended at event " << k;
        });
    EXPECT_GT(events, 4u);
    EXPECT_GT(none, 0);
    EXPECT_GT(undone, 0) << "some ends fell between the journal and its emptying";
}

// An import into a folder without a logbook, ended at any write or sync: the next start leaves
// nothing of a replacement that never happened and sets nothing aside, and the import done again
// then leaves what the whole import leaves.
TEST_F(KwadifCrash, AnImportMakingANewLogbookEndedAtAnyWriteOrSyncIsDoneWholeByTheNextRun) {
    const std::string file = WriteFile("in.adi", testing::ManyQsos(3));
    auto prepare = [&] {
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            if (entry.path().filename() != "in.adi") fs::remove_all(entry.path());
    };
    prepare();
    ASSERT_FALSE(testing::RunUntilFault(kNever, [&] { Run({"import", file}); }));
    const std::vector<std::string> after = Snapshot();
    ASSERT_EQ(Contacts().size(), 3u);

    const std::uint64_t events = testing::FaultAtEveryEvent(
        prepare,
        [&] {
            Run({"import", file});
        },
        [&](std::uint64_t k) {
            NextStart();
            EXPECT_EQ(testing::FilesNamedWith(folder.Path(), ".kestrel-"),
                      std::vector<std::string>{})
                << "ended at event " << k;
            const testing::KwadifRun again = Run({"import", file});
            EXPECT_EQ(again.status, kwadif_status::kDone) << again.err;
            EXPECT_EQ(Snapshot(), after) << "ended at event " << k;
            EXPECT_EQ(LogbookFaults(files), std::vector<std::string>{}) << "ended at event " << k;
        });
    EXPECT_GT(events, 5u) << "the new logbook's files, then the QSOs";
}

// kwadif beside this test program.
fs::path KwadifProgram() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "kwadif";
}

// Starts kwadif import of file on the folder's logbook; after `after` it is killed with
// SIGKILL unless it has ended. Gives whether it was killed.
bool ImportKilledAfter(const fs::path& folder, const std::string& file,
                       std::chrono::microseconds after) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (::chdir(folder.c_str()) != 0 || ::dup2(quiet, STDERR_FILENO) < 0) ::_exit(127);
        const std::string program = KwadifProgram().string();
        ::execl(program.c_str(), "kwadif", "import", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + after;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), kwadif_status::kDone);
        return false;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(KwadifCrash, AnImportKilledInTheMiddleLeavesNoneOrAllOfIt) {
    ASSERT_TRUE(fs::exists(KwadifProgram()));
    const std::string file = WriteFile("in.adi", testing::ManyQsos(6000));
    Prepare(500);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_FALSE(ImportKilledAfter(folder.Path(), file, std::chrono::seconds(60)));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_EQ(Contacts().size(), 499u + 6000u);
    const std::vector<std::string> after = Snapshot();

    int killed = 0;
    for (int tenth = 1; tenth <= 9; ++tenth) {
        Prepare(500);
        const std::vector<std::string> before = Snapshot();
        killed += ImportKilledAfter(folder.Path(), file, whole * tenth / 10) ? 1 : 0;
        NextStart();
        const std::vector<std::string> now = Snapshot();
        EXPECT_TRUE(now == before || now == after) << "killed after " << tenth << " tenths";
        EXPECT_EQ(LogbookFaults(files), std::vector<std::string>{}) << tenth << " tenths";
    }
    EXPECT_GT(killed, 0) << "no import was killed on its way";
}

}  // namespace
}  // namespace kestrel
