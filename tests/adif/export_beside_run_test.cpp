// kwadif export while a run of the suite has the logbook open: read beside the run, between two
// of its changes, so a contact being saved is in the copy whole with its extension fields, or
// not; a change of the run not yet complete is waited for and then refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <sstream>

#include "adif/kwadif_status.hpp"
#include "adif/logbook_copy.hpp"
#include "adif/plain_text.hpp"
#include "kwadif_fixture.hpp"
#include "platform/drives.hpp"
#include "platform/exit_status.hpp"
#include "platform/journal.hpp"
#include "platform/null_terminal.hpp"
#include "platform/printer.hpp"
#include "shared/all_or_nothing.hpp"
#include "shared/data_files.hpp"
#include "shared/field_store.hpp"
#include "shared/journaled_files.hpp"
#include "shared/record_layout.hpp"
#include "shared/screen.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;
namespace fs = std::filesystem;
using testing::ContactWith;

class ExportBesideARun : public testing::KwadifTest {
protected:
    // A run of the suite on the logbook: its lock taken, as every program takes it.
    std::unique_ptr<Drives> RunOnLogbook() const {
        auto run = std::make_unique<Drives>(WithJournaledFiles({folder.Path(), {}, {}}));
        run->DataFile("HCONTACT.DAT");
        return run;
    }
};

TEST_F(ExportBesideARun, ReadsTheLogbookAsItStandsOrWaitsForAChangeToEnd) {
    struct Case {
        const char* what;
        std::string journal;  // what the run's journal holds
        std::string store;    // the extension store ("" none)
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"between two changes", "", "", kwadif_status::kDone,
         "kwadif: the logbook is open in a Kestrel run: it is read as it stands between two of "
         "that run's changes.\n"},
        {"a damaged store, left for the run", "", std::string(kFieldStoreBlock, 'x'),
         kwadif_status::kDone,
         "kwadif: the extension store kestrel-fields is damaged (it does not begin as a field "
         "store): its fields are left out; the contacts are untouched.\n"},
        {"a change cut short, not yet put back", "KESTRELJ and more", "",
         exit_status::kLogbookInUse,
         ") is open in another Kestrel run, which is in the middle of a change that has not "
         "come to an end; nothing was exported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLogbook({ContactWith({{cr::kTimeOn, "1200"}}), ContactWith({{cr::kTimeOn, "1300"}})});
        fs::remove(files.Path(kFieldStoreName));
        if (!c.store.empty()) files.Write(kFieldStoreName, c.store);
        const std::unique_ptr<Drives> run = RunOnLogbook();
        if (!c.journal.empty()) files.Write(kJournalName, c.journal);
        const std::vector<std::string> before = Snapshot();
        const testing::KwadifRun exported = Run({"export"});
        EXPECT_EQ(exported.status, c.status) << exported.err;
        EXPECT_NE(exported.err.find(c.says), std::string::npos) << exported.err;
        EXPECT_EQ(exported.status == kwadif_status::kDone,
                  exported.out.find("<TIME_ON:4>1300") != std::string::npos)
            << exported.out;
        EXPECT_EQ(Snapshot(), before);
        if (!c.store.empty()) {
            EXPECT_EQ(files.Read(kFieldStoreName), c.store);
        }
        fs::remove(files.Path(kJournalName));
    }
}

// A run that saves two contacts and the extension fields of one in each change, over and over;
// every copy read beside it holds the contacts and the fields of one and the same change.
TEST_F(ExportBesideARun, ACopyHoldsEachChangeWholeOrNotAtAll) {
    const auto contact = [](int change) {
        return ContactWith({{cr::kNote, "change " + std::to_string(change)}});
    };
    WriteLogbook({contact(0), contact(0)});
    constexpr int kChanges = 300;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        NullTerminal terminal;
        Drives drives(WithJournaledFiles({folder.Path(), {}, {}}));
        FakePrinter printer;
        Platform platform{terminal, clock, drives, printer};
        SharedState state;
        TextScreen screen;
        Context ctx(ProgramStart{state, screen, platform});
        ctx.st.fileSelector = kContactFile;
        OpenDataFile(ctx);
        if (::write(ready[1], "r", 1) != 1) ::_exit(1);
        for (int change = 1; change <= kChanges; ++change) {
            AllOrNothing operation(ctx);
            const std::string record = contact(change);
            for (RecordNumber number : {2, 3}) {
                RecordBuffer(ctx, kContactFile) = record;
                WriteRecord(ctx, kContactFile, number);
            }
            HoldStoreEntry(ctx, 2, record, {{"SRX", "", std::to_string(change)}});
            operation.Commit();
        }
        ::_exit(0);
    }
    // The run is ended however the test ends.
    struct Reaped {
        pid_t pid;
        bool ended = false;
        ~Reaped() {
            if (ended) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } run{child};
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    int copies = 0;
    int between = 0;
    for (;;) {
        int status = 0;
        run.ended = run.ended || ::waitpid(child, &status, WNOHANG) == child;
        const bool ended = run.ended;
        if (ended) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        ToolSession session({folder.Path(), {}, {}}, clock);
        std::ostringstream err;
        ToolReport report(err, false);
        const LogbookCopy copy = ReadLogbookCopy(session, report);
        ASSERT_EQ(copy.contacts.Size(), 2u);
        const std::string note = FieldText(copy.contacts.Record(0), cr::kNote);
        ASSERT_EQ(FieldText(copy.contacts.Record(1), cr::kNote), note) << "copy " << copies;
        EXPECT_TRUE(copy.store.dropped.empty()) << "copy " << copies;
        if (note != FieldText(contact(0), cr::kNote)) {
            ++between;
            ASSERT_NE(copy.store.entries.Find(2), nullptr) << note;
            EXPECT_EQ("change " + copy.store.entries.Fields(2).front().value,
                      std::string(Trimmed(note)));
        }
        ++copies;
        if (ended) break;
    }
    EXPECT_GT(between, 1) << "copies were read while the run saved";
}

}  // namespace
}  // namespace kestrel
