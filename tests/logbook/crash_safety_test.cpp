// The logbook's commands that write, ended just before each of their writes and syncs in turn,
// as a kill or a power cut would end them there: the next start, through the recovery of the
// rollback journal, finds the logbook exactly as it was before the command or as it is after
// it, byte for byte, and sound. And what a start tells of the journal it finds.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>

#include "desk_harness.hpp"
#include "platform/io_counters.hpp"
#include "platform/journal.hpp"
#include "shared/journaled_files.hpp"
#include "support/fault_injection.hpp"
#include "support/power_cut.hpp"

namespace kestrel {
namespace {

using testing::Contact;
using Outcome = JournalRecovery::Outcome;
namespace fs = std::filesystem;

// Five contacts in five districts, records 2 to 6 in key order, and the deleted record 7. The
// balanced index hangs record 4 at the root with two children, records 2 and 5 with one child
// each (3 and 6), and records 3 and 6 as leaves.
const std::vector<Contact> kLogbook = {{.call = "W1AAA"}, {.call = "W2BBB"}, {.call = "W3CCC"},
                                       {.call = "W4DDD"}, {.call = "W5EEE"}, {}};

struct Command {
    const char* what;
    double shown;  // the record shown when kwdesk starts; 0 the default record
    const char* keys;
    std::vector<double> reusable{};
    const char* defaultDate = "06-01-89";  // today's, so that a start writes nothing
    std::size_t emptyAfter = 0;  // empty records after the logbook's, which the list does not offer
};

const Command kCommands[] = {
    {"an add", 0, "AW8NEW{Enter}{Esc}Y{Esc}{Esc}"},
    {"an add reusing a deleted record", 0, "AW8NEW{Enter}{Esc}Y{Esc}{Esc}", {7}},
    {"a change without a new key", 3, "C{Enter}{CtrlEnd}010289{Enter}{Esc}Y{Esc}"},
    {"a change with a new key", 3, "C{CtrlEnd}W7AAA{Enter}{Esc}Y{Esc}"},
    {"a delete of a leaf", 3, "DY{Esc}"},
    {"a delete of a node with one child", 2, "DY{Esc}"},
    {"a delete of a node with two children", 4, "DY{Esc}"},
    {"a QSL toggle", 3, "QS{Esc}"},
    {"the default record's date", 0, "{Esc}", {}, "05-31-89"},
    // Record 10000: the key file moves to the wide form with the contact.
    {"an add past what narrow links hold",
     0,
     "AW8NEW{Enter}{Esc}Y{Enter}{Esc}{Esc}",
     {},
     "06-01-89",
     9999 - 7},
};

constexpr std::uint64_t kNever = ~std::uint64_t{0};

class CrashSafety : public testing::DeskTest {
protected:
    void Prepare(const Command& command) {
        std::vector<Contact> logbook = kLogbook;
        logbook.resize(logbook.size() + command.emptyAfter);
        WriteLogbook(logbook, command.reusable);
        std::string contacts = files.Read("HCONTACT.DAT");
        PutField(contacts, contact_record::kDate, command.defaultDate);
        files.Write("HCONTACT.DAT", contacts);
        fs::remove(files.Path(kJournalName));
    }

    // The command as a run of its own makes it: kwdesk handed control, then the end of the run,
    // which releases the folder with its journal.
    void RunToTheEnd(const Command& command) {
        if (command.shown == 0) {
            Run(command.keys);
        } else {
            RunShowing(command.shown, command.keys);
        }
        harness.NewProcess();
    }

    // The next start, as a run's first file of the logbook makes it: the folder's lock taken and
    // its journal recovered.
    Outcome NextStart() const {
        Drives drives(WithJournaledFiles({harness.folder.Path(), {}, {}}));
        drives.DataFile("HCONTACT.DAT");
        std::vector<Drives::Recovery> found = drives.TakeRecoveries();
        return found.empty() ? Outcome::kNone : found.front().found.outcome;
    }

    // The command ended at each of its writes and syncs in turn, as a kill (watch null) or the
    // power cut watch models ends it: the next start finds the logbook as it was before or as
    // it is after, sound, its journal gone, and some of those starts undid a change.
    void ExpectBeforeOrAfterAtEveryEvent(const Command& command,
                                         const std::vector<std::string>& before,
                                         const std::vector<std::string>& after,
                                         testing::FaultWatch* watch) {
        int undone = 0;
        testing::FaultAtEveryEvent(
            [&] { Prepare(command); }, [&] { RunToTheEnd(command); },
            [&](std::uint64_t k) {
                const Outcome outcome = NextStart();
                const std::vector<std::string> now = Snapshot();
                EXPECT_TRUE(now == before || now == after) << "ended at event " << k;
                if (outcome == Outcome::kUndone) {
                    ++undone;
                    EXPECT_EQ(now, before) << "ended at event " << k;
                }
                if (outcome == Outcome::kKept) {
                    EXPECT_EQ(now, after) << "ended at event " << k;
                }
                EXPECT_TRUE(outcome == Outcome::kNone || outcome == Outcome::kUndone ||
                            outcome == Outcome::kKept)
                    << "never removed nor set aside, ended at event " << k;
                EXPECT_FALSE(fs::exists(files.Path(kJournalName))) << "ended at event " << k;
                EXPECT_EQ(LogbookFaults(files), std::vector<std::string>{})
                    << "ended at event " << k;
            },
            watch);
        EXPECT_GT(undone, 0) << "some ends fell between the journal and its emptying";
    }
};

TEST_F(CrashSafety, EveryCommandEndedAtAnyWriteOrSyncLeavesTheBeforeOrTheAfterState) {
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.what);
        Prepare(command);
        const std::vector<std::string> before = Snapshot();
        ASSERT_EQ(LogbookFaults(files), std::vector<std::string>{});
        ASSERT_FALSE(testing::RunUntilFault(kNever, [&] { RunToTheEnd(command); }));
        EXPECT_EQ(NextStart(), Outcome::kNone);
        const std::vector<std::string> after = Snapshot();
        ASSERT_NE(after, before);
        ASSERT_EQ(LogbookFaults(files), std::vector<std::string>{});

        ExpectBeforeOrAfterAtEveryEvent(command, before, after, nullptr);
    }
}

// A power cut loses what was not yet forced out: the journal must be on disk before the files
// change, and the files before the journal is emptied. Cut at each write and sync of each
// command, the next start finds the logbook as it was before or as it is after.
class PowerCutSafety : public CrashSafety,
                       public ::testing::WithParamInterface<testing::PowerCut> {};

TEST_P(PowerCutSafety, EveryCommandCutAtAnyWriteOrSyncLeavesTheBeforeOrTheAfterState) {
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.what);
        Prepare(command);
        const std::vector<std::string> before = Snapshot();
        ASSERT_FALSE(testing::RunUntilFault(kNever, [&] { RunToTheEnd(command); }));
        NextStart();
        const std::vector<std::string> after = Snapshot();
        testing::PowerCutModel model(harness.folder.Path(), GetParam());
        ExpectBeforeOrAfterAtEveryEvent(command, before, after, &model);
    }
}

INSTANTIATE_TEST_SUITE_P(Cuts, PowerCutSafety, ::testing::ValuesIn(testing::kPowerCuts),
                         [](const auto& info) { return std::string(info.param.name); });

int heldSignal = 0;

// SIGTERM, SIGHUP, SIGINT and SIGQUIT sent as the add starts writing take effect once it is
// complete: the process ends by the signal with the contact saved, its journal emptied.
TEST_F(CrashSafety, ASignalDuringASaveTakesEffectWhenTheSaveIsComplete) {
    const Command& add = kCommands[0];
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        Prepare(add);
        ASSERT_FALSE(testing::RunUntilFault(kNever, [&] { RunToTheEnd(add); }));
        const std::vector<std::string> after = Snapshot();
        Prepare(add);
        heldSignal = signal;
        std::fflush(nullptr);
        pid_t child = ::fork();
        if (child == 0) {
            rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            // The first write of the run is the journal's, inside the save.
            SetFileEventHook([](FileEvent, FileEventTarget) {
                SetFileEventHook(nullptr);
                ::kill(::getpid(), heldSignal);
            });
            RunToTheEnd(add);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(fs::file_size(files.Path(kJournalName)), 0u) << signal;
        EXPECT_EQ(NextStart(), Outcome::kNone) << signal;
        EXPECT_EQ(Snapshot(), after) << signal;
    }
}

// The add, ended once its journal is on disk and the contact file partly written: the next start
// of the logbook puts the old bytes back before it reads anything, and tells the operator.
TEST_F(CrashSafety, AStartPutsBackAnInterruptedChangeAndSaysSo) {
    const Command& add = kCommands[0];
    Prepare(add);
    const std::vector<std::string> before = Snapshot();
    ASSERT_TRUE(testing::RunUntilFault(5, [&] { RunToTheEnd(add); }));
    ASSERT_TRUE(fs::exists(files.Path(kJournalName)));
    ASSERT_NE(Snapshot(), before);
    Run("{Enter}{Esc}");
    EXPECT_EQ(RowAtWait(0, 24).substr(0, 45), "The logbook is as it was before that change. ");
    EXPECT_EQ(RowAtWait(0, 25).substr(0, 55),
              "An interrupted change was undone, press  ENTER         ");
    EXPECT_EQ(RowAtWait(1, 24), std::string(80, ' ')) << "the notice's lines cleared";
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(fs::exists(files.Path(kJournalName)));
    EXPECT_EQ(HandedTo(), "kwhub");
}

// The add, ended once its journal is on disk and the contact file partly written; then, before
// the next start, other files are put in place, as an operator copies a backup or another
// logbook in after a crash. The start applies nothing to files the journal was not written for:
// it sets the journal aside, says so, and uses the logbook as it stands. Files that hold the
// whole change keep it.
TEST_F(CrashSafety, AStartAppliesNothingToFilesTheJournalWasNotWrittenFor) {
    const Command& add = kCommands[0];
    Prepare(add);
    ASSERT_FALSE(testing::RunUntilFault(kNever, [&] { RunToTheEnd(add); }));
    const std::vector<std::string> after = Snapshot();
    auto logbookOf = [&](const std::vector<Contact>& contacts) {
        WriteLogbook(contacts);
        return Snapshot();
    };
    std::vector<Contact> bigger = kLogbook;
    bigger.insert(bigger.end(), {{.call = "K1XYZ"}, {.call = "K2XYZ"}});
    struct Case {
        std::string what;
        std::vector<std::string> files;  // put in place, as Snapshot holds them
        std::string line25;
        std::string detail;
    };
    const std::string setAside = "Files do not belong to the interrupted change: left as they are";
    const Case cases[] = {
        {"another logbook of as many records, in another order",
         logbookOf({{.call = "K5EEE"},
                    {.call = "K4DDD"},
                    {.call = "K3CCC"},
                    {.call = "K2BBB"},
                    {.call = "K1AAA"},
                    {}}),
         setAside,
         "Its journal, not applied (HCONTACT.KEY holds bytes the change never wrote), is kept as "
         "kestrel-journal.not-applied; the logbook is used as it stands."},
        {"a bigger copy", logbookOf(bigger), setAside,
         "Its journal, not applied (HCONTACT.DAT is longer than the change makes it), is kept as "
         "kestrel-journal.not-applied; the logbook is used as it stands."},
        {"a smaller copy", logbookOf({kLogbook.begin(), kLogbook.begin() + 3}), setAside,
         "Its journal, not applied (HCONTACT.DAT is shorter than before the change), is kept as "
         "kestrel-journal.not-applied; the logbook is used as it stands."},
        {"the after state", after, "An interrupted change was found complete and kept",
         "Every file holds that change whole: nothing was undone."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(add);
        ASSERT_TRUE(testing::RunUntilFault(5, [&] { RunToTheEnd(add); }));
        const std::string journal = files.Read(std::string(kJournalName));
        const char* names[] = {"HCONTACT.DAT", "HCONTACT.KEY", "QXDELF01.DAT"};
        for (std::size_t file = 0; file < std::size(names); ++file)
            files.Write(names[file], c.files[file]);
        harness.NewProcess();
        Run("{Enter}{Esc}");
        EXPECT_EQ(RowAtWait(0, 25).substr(0, c.line25.size() + 16), c.line25 + ", press  ENTER  ");
        std::string shown = RowAtWait(0, 22) + " " + RowAtWait(0, 23) + " " + RowAtWait(0, 24);
        shown.erase(std::unique(shown.begin(), shown.end(),
                                [](char a, char b) { return a == ' ' && b == ' '; }),
                    shown.end());
        EXPECT_NE(shown.find(c.detail), std::string::npos) << shown;
        EXPECT_EQ(Snapshot(), c.files);
        EXPECT_EQ(LogbookFaults(files), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(files.Path(kJournalName)));
        const fs::path aside = files.Path("kestrel-journal.not-applied");
        if (c.line25 == setAside) {
            EXPECT_EQ(files.Read("kestrel-journal.not-applied"), journal);
            fs::remove(aside);
        } else {
            EXPECT_FALSE(fs::exists(aside));
        }
        EXPECT_EQ(HandedTo(), "kwhub");
    }
}

// A journal that does not check out (cut short, its checksum wrong, bytes of no journal) was
// cut short itself before any file was touched: it is removed unapplied with its note, and the
// logbook is used as it stands.
TEST_F(CrashSafety, AJournalThatDoesNotCheckOutIsRemovedUnappliedWithANote) {
    const Command& change = kCommands[3];
    Prepare(change);
    // The change ended at the sync of its journal: the journal whole, no file touched.
    ASSERT_TRUE(testing::RunUntilFault(2, [&] { RunToTheEnd(change); }));
    const std::string journal = files.Read(std::string(kJournalName));
    ASSERT_GT(journal.size(), 40u);
    std::string wrongSum = journal;
    wrongSum.back() = static_cast<char>(wrongSum.back() ^ 1);
    std::mt19937 random(13);
    std::string noise(300, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    const std::pair<std::string, std::string> cases[] = {
        {journal.substr(0, journal.size() / 2), "it is cut short"},
        {wrongSum, "its checksum does not match"},
        {noise, "it is not a journal of this program"},
    };
    for (const auto& [bytes, why] : cases) {
        Prepare(change);
        const std::vector<std::string> before = Snapshot();
        files.Write(kJournalName, bytes);
        harness.NewProcess();
        Run("{Enter}{Esc}");
        EXPECT_EQ(RowAtWait(0, 25).substr(0, 59),
                  "A change journal was removed unapplied, press  ENTER       ")
            << why;
        // The detail, on line 24 and the line above it when it needs two.
        std::string shown = RowAtWait(0, 23) + " " + RowAtWait(0, 24);
        shown.erase(std::unique(shown.begin(), shown.end(),
                                [](char a, char b) { return a == ' ' && b == ' '; }),
                    shown.end());
        EXPECT_NE(
            shown.find("It did not check out (" + why + "): the logbook is used as it stands."),
            std::string::npos)
            << shown;
        EXPECT_EQ(Snapshot(), before) << why;
        EXPECT_FALSE(fs::exists(files.Path(kJournalName))) << why;
    }
}

}  // namespace
}  // namespace kestrel
