/*
 * Writes a logbook's files, starts kwdesk through a small registered caller and reads back the
 * screens, the handed block and the file bytes. Run notes how many screens exist before it starts,
 * and the row readers count from there, so they describe the latest run. The block member is input
 * only: a run does not change it, and a test that continues from one must first copy the handed
 * block into it.
 */
#include "desk_harness.hpp"

#include <filesystem>

#include "engine/start_values.hpp"

namespace kestrel::testing {

namespace {

constexpr const char* kProbes[] = {"kwhub", "kwrank5", "kwtally", "kwstart"};

}  // namespace

SharedState SharedStateWithStartValues() {
    SharedState block;
    SetStartValues(block);
    return block;
}

DeskTest::DeskTest() : files(harness.folder.Path()) {
    for (const char* probe : kProbes)
        harness.Probe(probe);
    block = SharedStateWithStartValues();
}

void DeskTest::WriteLogbook(const std::vector<Contact>& contacts,
                            const std::vector<double>& reusable) {
    files.WriteContacts(contacts);
    files.WriteBalancedIndex();
    // The count takes in the default record: two contacts give 3.
    files.WriteDeletedList(1.0 + static_cast<double>(contacts.size()), reusable);
    files.Write("KWOWNER.DAT", OwnerRecord());
    // A rebuild an earlier case asked for is not this logbook's.
    std::filesystem::remove(files.Path("kestrel-rebuild"));
}

int DeskTest::Run(const std::string& keys) {
    harness.keys.Press(keys);
    firstWait_ = harness.keys.ScreensAtWaits().size();
    SharedState sent = block;
    harness.suite->Register("caller", [sent](Context& ctx) {
        ctx.st = sent;
        return HandOver(ctx.st, "kwdesk");
    });
    int status = harness.Run("caller");
    EXPECT_TRUE(harness.keys.Empty()) << "keys left over";
    return status;
}

int DeskTest::RunShowing(double record, const std::string& keys) {
    block.actionCode = 216;
    block.savedRecord = record;
    return Run(keys);
}

std::string DeskTest::HandedTo() const {
    const std::vector<std::string>& started = harness.suite->Started();
    return started.empty() ? "" : started.back();
}

std::string DeskTest::RowAtWait(std::size_t n, int row) const {
    const std::string& screen = harness.keys.ScreensAtWaits().at(firstWait_ + n);
    // A captured row takes 81 characters, 80 of them columns, so row 3 starts at offset 162.
    return screen.substr(static_cast<std::size_t>(row - 1) * 81, 80);
}

std::string DeskTest::RowAtEnd(std::size_t back, int row) const {
    // With 5 screens before this run and 8 now, back 0 gives n = 2, the eighth screen.
    return RowAtWait(harness.keys.ScreensAtWaits().size() - firstWait_ - 1 - back, row);
}

std::vector<std::string> DeskTest::Snapshot() const {
    std::vector<std::string> bytes;
    for (const char* name : {"HCONTACT.DAT", "HCONTACT.KEY", "QXDELF01.DAT"})
        bytes.push_back(files.Read(name));
    return bytes;
}

}  // namespace kestrel::testing
