/*
 * Starts a program as if another had handed control to it, and reads back what came of it. The
 * harness keeps growing histories of key-wait screens and started programs; Run notes their
 * lengths beforehand, and WaitScreens and Chain cut them there, so both cover the last run only.
 */
#include "rank_harness.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/start_values.hpp"

namespace kestrel::testing {

// The folder belongs to harness, so harness must stay declared before files: members are built in
// that order.
RankTest::RankTest(std::vector<std::string> probes) : files(harness.folder.Path()) {
    for (const std::string& probe : probes)
        harness.Probe(probe);
    SetStartValues(block);
}

int RankTest::Run(const std::string& program, const std::string& keys) {
    harness.keys.Press(keys);
    firstWait_ = harness.keys.ScreensAtWaits().size();
    // The one more skips the caller, which is itself the first program started.
    firstStarted_ = harness.suite->Started().size() + 1;
    SharedState sent = block;
    harness.suite->Register("caller", [sent, program](Context& ctx) {
        ctx.st = sent;
        return HandOver(ctx.st, program);
    });
    int status = harness.Run("caller");
    EXPECT_TRUE(harness.keys.Empty()) << "keys left over";
    return status;
}

std::string RankTest::HandedTo() const {
    const std::vector<std::string>& started = harness.suite->Started();
    return started.empty() ? "" : started.back();
}

std::vector<std::string> RankTest::Chain() const {
    const std::vector<std::string>& started = harness.suite->Started();
    return {started.begin() + static_cast<std::ptrdiff_t>(firstStarted_), started.end()};
}

std::vector<std::string> RankTest::WaitScreens() const {
    const std::vector<std::string>& all = harness.keys.ScreensAtWaits();
    return {all.begin() + static_cast<std::ptrdiff_t>(firstWait_), all.end()};
}

std::string RankTest::RowOf(const std::string& screen, int row) {
    // A row takes 81 characters, the last of them left out here, so row 25 begins at 24 * 81 =
    // 1944.
    return screen.substr(static_cast<std::size_t>(row - 1) * 81, 80);
}

void RankTest::WriteLogbook(const std::vector<Contact>& contacts) {
    files.WriteContacts(contacts);
    files.WriteBalancedIndex();
    // The default record counts too: two contacts give 3.
    double count = 1.0 + static_cast<double>(contacts.size());
    files.WriteDeletedList(count, {});
    block.recordCount[1] = count;
    // A rebuild an earlier case asked for is not this logbook's.
    std::filesystem::remove(files.Path("kestrel-rebuild"));
}

std::vector<std::pair<std::string, std::string>> RankTest::Snapshot() const {
    std::vector<std::pair<std::string, std::string>> snapshot;
    for (const auto& entry : std::filesystem::directory_iterator(harness.folder.Path())) {
        std::string name = entry.path().filename().string();
        snapshot.emplace_back(name, files.Read(name));
    }
    // A directory is listed in no fixed order, so unsorted snapshots of equal folders could
    // differ.
    std::sort(snapshot.begin(), snapshot.end());
    return snapshot;
}

}  // namespace kestrel::testing
