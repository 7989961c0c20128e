// The index rebuild a logbook asks for, ended just before each of its writes and syncs in turn,
// as a kill or a power cut would end it there: the next start of the logbook finishes the
// rebuild or does it again, so the logbook ends as a rebuild that was never interrupted leaves
// it, with nothing left of a replacement of the key file that never happened.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/drives.hpp"
#include "platform/journal.hpp"
#include "rank_harness.hpp"
#include "shared/journaled_files.hpp"
#include "shared/rebuild_request.hpp"
#include "support/fault_injection.hpp"
#include "support/power_cut.hpp"

namespace kestrel {
namespace {

using testing::Contact;
namespace fs = std::filesystem;

constexpr std::uint64_t kNever = ~std::uint64_t{0};

class RebuildCrash : public testing::RankTest {
protected:
    RebuildCrash() : RankTest({"kwhub", "kwstart", "kwlist"}) {}

    // A logbook whose list is behind its contact file, with a contact whose key is missing and a
    // deleted one: the logbook replaces the list and has the index rebuilt, which mends the key
    // and lists the deleted record.
    void Prepare() {
        WriteLogbook({{.call = "W8XYZ"},
                      {.call = "K2AB"},
                      {},
                      {.call = "DL1ABC", .key = std::string(8, ' ')},
                      {.call = "N1QQ"},
                      {.call = "G4XYZ"}});
        files.WriteDeletedList(4, {});
        files.Write("KWOWNER.DAT", testing::OwnerRecord());
        fs::remove(files.Path(kJournalName));
        fs::remove(files.Path(kRebuildMarkerName));
    }

    // The logbook started and left, as a run of its own: the rebuild it asks for runs first.
    void RunToTheEnd() {
        block.actionCode = 0;
        Run("kwdesk", "{Esc}");
        harness.NewProcess();
    }

    std::vector<std::string> Logbook() const {
        return {files.Read("HCONTACT.DAT"), files.Read("HCONTACT.KEY"), files.Read("QXDELF01.DAT")};
    }

    // The rebuild ended at each of its writes and syncs in turn, as a kill (watch null) or the
    // power cut watch models ends it: the next start leaves the logbook as rebuilt, with no
    // request or journal left. Gives the number of events of the whole run.
    std::uint64_t ExpectRebuiltAtEveryEvent(const std::vector<std::string>& rebuilt,
                                            testing::FaultWatch* watch) {
        return testing::FaultAtEveryEvent(
            [&] { Prepare(); }, [&] { RunToTheEnd(); },
            [&](std::uint64_t k) {
                // The next start: the journal an interrupted change left is put back as the
                // folder is locked, and the logbook then asks for what is still to do.
                Drives(WithJournaledFiles({harness.folder.Path(), {}, {}}))
                    .DataFile("HCONTACT.DAT");
                EXPECT_EQ(testing::FilesNamedWith(harness.folder.Path(), ".kestrel-new"),
                          std::vector<std::string>{})
                    << "ended at event " << k;
                EXPECT_FALSE(testing::RunUntilFault(kNever, [&] { RunToTheEnd(); }))
                    << "ended at event " << k;
                EXPECT_EQ(Logbook(), rebuilt) << "ended at event " << k;
                EXPECT_FALSE(fs::exists(files.Path(kRebuildMarkerName))) << "ended at event " << k;
                EXPECT_FALSE(fs::exists(files.Path(kJournalName))) << "ended at event " << k;
            },
            watch);
    }
};

TEST_F(RebuildCrash, ARebuildEndedAtAnyStageIsFinishedOrDoneAgainByTheNextStart) {
    Prepare();
    const std::vector<std::string> before = Logbook();
    ASSERT_FALSE(testing::RunUntilFault(kNever, [&] { RunToTheEnd(); }));
    const std::vector<std::string> rebuilt = Logbook();
    ASSERT_NE(rebuilt, before);
    ASSERT_EQ(LogbookFaults(files), std::vector<std::string>{});
    EXPECT_EQ(files.ListValues(), (std::vector<double>{7, 3, 4})) << "the deleted record listed";
    EXPECT_EQ(FieldText(files.Record("HCONTACT.DAT", contact_record::kLength, 5),
                        contact_record::kCallKey),
              "F 1ABCDL")
        << "the key mended";
    EXPECT_FALSE(fs::exists(files.Path(kRebuildMarkerName)));

    EXPECT_GT(ExpectRebuiltAtEveryEvent(rebuilt, nullptr), 20u)
        << "the logbook's repairs, the sort's and the tree's";
}

// A power cut loses what was not yet forced out; cut at any stage of the rebuild, the next
// start still finishes it or does it again.
class RebuildPowerCut : public RebuildCrash,
                        public ::testing::WithParamInterface<testing::PowerCut> {};

TEST_P(RebuildPowerCut, ARebuildCutAtAnyStageIsFinishedOrDoneAgainByTheNextStart) {
    Prepare();
    ASSERT_FALSE(testing::RunUntilFault(kNever, [&] { RunToTheEnd(); }));
    const std::vector<std::string> rebuilt = Logbook();
    testing::PowerCutModel model(harness.folder.Path(), GetParam());
    ExpectRebuiltAtEveryEvent(rebuilt, &model);
}

INSTANTIATE_TEST_SUITE_P(Cuts, RebuildPowerCut, ::testing::ValuesIn(testing::kPowerCuts),
                         [](const auto& info) { return std::string(info.param.name); });

// A rebuild asked for is kept on disk until it has completed: a run that ends before the
// rebuild leaves the request, and the next start of the logbook goes to the rebuild first.
TEST_F(RebuildCrash, ARequestOutlivesARunThatEndsBeforeTheRebuild) {
    Prepare();
    // The run ends as the rebuild would start.
    harness.suite->Register("kwrank5", [](Context&) { return EndRun(0); });
    block.actionCode = 0;
    Run("kwdesk");
    EXPECT_EQ(HandedTo(), "kwrank5");
    EXPECT_TRUE(fs::exists(files.Path(kRebuildMarkerName)));
    EXPECT_EQ(files.ListValues(), (std::vector<double>{7, 2})) << "the list that told is gone";

    harness.NewProcess();
    block.actionCode = 0;
    Run("kwdesk", "{Esc}");
    EXPECT_EQ(Chain(),
              (std::vector<std::string>{"kwdesk", "kwrank5", "kwrank2", "kwdesk", "kwhub"}));
    EXPECT_FALSE(fs::exists(files.Path(kRebuildMarkerName)));
    EXPECT_EQ(LogbookFaults(files), std::vector<std::string>{});
}

}  // namespace
}  // namespace kestrel
