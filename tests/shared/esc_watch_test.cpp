#include "shared/esc_watch.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using namespace std::chrono_literals;

class EscWatchTest : public testing::RoutineTest {};

// The keyboard is polled at the first look and then once kKeyPollInterval has passed, however
// often the loop looks.
TEST_F(EscWatchTest, PollsAtTheFirstLookAndThenByTheClock) {
    struct Case {
        std::chrono::microseconds tick;  // between two readings of the clock
        std::size_t polls;               // of 100 looks
    } cases[] = {{0us, 1}, {1000us, 20}, {5000us, 100}, {2500us, 50}};
    for (const Case& c : cases) {
        harness.clock.TickEachReading(c.tick);
        EscWatch esc(ctx);
        const std::size_t before = harness.keys.Polls();
        for (int look = 0; look < 100; ++look)
            EXPECT_FALSE(esc.Pressed());
        EXPECT_EQ(harness.keys.Polls() - before, c.polls) << c.tick.count();
    }
}

// A poll takes the keys waiting up to an Esc, which stops the loop for good; keys after it are
// left for what comes next.
TEST_F(EscWatchTest, EscAmongTheWaitingKeysIsPressedAndKeysAfterItAreKept) {
    harness.keys.TypeAhead("ab{Esc}c");
    EscWatch esc(ctx);
    EXPECT_TRUE(esc.Pressed());
    EXPECT_TRUE(esc.Pressed());
    EXPECT_EQ(harness.keys.WaitKey(), "c");
}

TEST_F(EscWatchTest, OtherKeysAreDropped) {
    harness.keys.TypeAhead("xy");
    EscWatch esc(ctx);
    EXPECT_FALSE(esc.Pressed());
    EXPECT_TRUE(harness.keys.Empty());
}

}  // namespace
}  // namespace kestrel
