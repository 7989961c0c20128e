// The set-up programs' saves, ended just before each of their writes and syncs in turn, as a kill
// or a power cut would end them there: the next start finds the old set-up record or the new one,
// and nothing of the replacement left beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/drives.hpp"
#include "setup_harness.hpp"
#include "shared/journaled_files.hpp"
#include "support/fault_injection.hpp"

namespace kestrel {
namespace {

using testing::OwnerRecord;
using testing::SetupRun;

constexpr std::uint64_t kNever = ~std::uint64_t{0};

TEST(SetupCrash, ASaveEndedAtAnyWriteOrSyncLeavesTheOldOrTheNewRecordAndNoLeftover) {
    struct Case {
        const char* program;
        const char* keys;
    } cases[] = {
        {"kwowner", "yN0CALL{Esc}y"},
        {"kwpaint", "y 7 1 1 7 7y"},
    };
    const std::string before = OwnerRecord(" 0 7 7 0 0", "XQ0Z");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        SetupRun run;
        auto prepare = [&] { run.files.Write("KWOWNER.DAT", before); };
        auto save = [&] { run.Run(c.program, c.keys); };
        prepare();
        ASSERT_FALSE(testing::RunUntilFault(kNever, save));
        const std::string after = run.SetupFile();
        ASSERT_NE(after, before);

        int leftBehind = 0;
        const std::uint64_t events =
            testing::FaultAtEveryEvent(prepare, save, [&](std::uint64_t k) {
                const std::filesystem::path folder = run.harness.folder.Path();
                leftBehind += testing::FilesNamedWith(folder, ".kestrel-new").empty() ? 0 : 1;
                Drives(WithJournaledFiles({folder, {}, {}})).DataFile("HCONTACT.DAT");
                EXPECT_EQ(testing::FilesNamedWith(folder, ".kestrel-new"),
                          std::vector<std::string>{})
                    << "ended at event " << k;
                const std::string now = run.SetupFile();
                EXPECT_TRUE(now == before || now == after) << "ended at event " << k;
            });
        EXPECT_GT(events, 2u);
        EXPECT_GT(leftBehind, 0) << "some ends fell while the new record was written beside";
    }
}

}  // namespace
}  // namespace kestrel
