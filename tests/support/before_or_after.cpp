/*
 * Drives FaultAtEveryEvent over the same operation, first without a watch and then with a
 * PowerCutModel for each of kPowerCuts, and compares what nextStart gives after each end with the
 * two allowed states. A failure names the kind of end and its event number.
 */
#include "support/before_or_after.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "support/fault_injection.hpp"
#include "support/power_cut.hpp"

namespace kestrel::testing {

void ExpectBeforeOrAfterAtEveryEnd(const std::filesystem::path& folder,
                                   const std::function<void()>& prepare,
                                   const std::function<void()>& operation,
                                   const std::function<std::vector<std::string>()>& nextStart,
                                   const std::vector<std::string>& before,
                                   const std::vector<std::string>& after) {
    std::vector<std::unique_ptr<PowerCutModel>> watches;
    watches.push_back(nullptr);
    for (const PowerCut& cut : kPowerCuts)
        watches.push_back(std::make_unique<PowerCutModel>(folder, cut));
    for (const auto& watch : watches) {
        SCOPED_TRACE(watch ? "a power cut" : "a kill");
        int none = 0;
        FaultAtEveryEvent(
            prepare, operation,
            [&](std::uint64_t k) {
                const std::vector<std::string> now = nextStart();
                EXPECT_TRUE(now == before || now == after) << "ended at event " << k;
                // Counts the ends that left the old state. An operation without events has no
                // ends, so the count stays 0 and the check below fails.
                none += now == before ? 1 : 0;
            },
            watch.get());
        EXPECT_GT(none, 0);
    }
}

}  // namespace kestrel::testing
