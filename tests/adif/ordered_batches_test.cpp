/*
 * Checks that results made by several threads, by one or by none come out of Next in the order of
 * their numbers, whichever is ready first. Each test gives a function that makes result n from n,
 * or from an input prepared for n, and then takes results one by one. Errors thrown on the way
 * must come out of Next at their own place. The counters are atomic because the functions may run
 * on other threads.
 */
#include "adif/ordered_batches.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace kestrel {
namespace {

TEST(OrderedBatches, HandsOutEveryResultInTheOrderOfItsNumber) {
    // No results, fewer than the threads, as many, far more, and no threads at all.
    const struct {
        std::size_t count;
        std::size_t threads;
    } cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {200, 3}, {200, 1}, {5, 0}};
    for (const auto& c : cases) {
        std::atomic<int> made{0};
        OrderedBatches<std::string> batches(c.count, c.threads, [&made](std::size_t n) {
            ++made;
            return std::to_string(n);
        });
        // Serves as the number of the next result and, after the loop, as the count handed out;
        // for a count of 0, Done must hold at once.
        std::size_t expected = 0;
        while (!batches.Done())
            EXPECT_EQ(batches.Next(), std::to_string(expected++)) << c.count << "/" << c.threads;
        EXPECT_EQ(expected, c.count);
        EXPECT_EQ(made, static_cast<int>(c.count)) << "each made once";
    }
}

TEST(OrderedBatches, AFailureComesWithItsResultAfterAllBeforeIt) {
    OrderedBatches<int> batches(100, 4, [](std::size_t n) {
        if (n == 37) throw std::runtime_error("no 37");
        return static_cast<int>(n);
    });
    for (int n = 0; n < 37; ++n)
        EXPECT_EQ(batches.Next(), n);
    // Other threads may have met the error while results 0 to 36 were still being taken, yet none
    // of those calls may throw.
    EXPECT_THROW(batches.Next(), std::runtime_error);
}

// What prepare gives is made on the calling thread, and each result is made from its own.
TEST(OrderedBatches, InputsArePreparedOnTheCallingThreadForTheirOwnResults) {
    for (const std::size_t threads : {0, 1, 4}) {
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<int> elsewhere{0};
        OrderedBatches<std::string, std::string> batches(
            50, threads, [](const std::string& input) { return input + "!"; },
            [&](std::size_t n) {
                if (std::this_thread::get_id() != caller) ++elsewhere;
                return std::to_string(n);
            });
        for (std::size_t n = 0; n < 50; ++n)
            EXPECT_EQ(batches.Next(), std::to_string(n) + "!") << threads << " threads";
        EXPECT_TRUE(batches.Done());
        EXPECT_EQ(elsewhere, 0) << threads << " threads";
    }
}

TEST(OrderedBatches, AFailureToPrepareComesWithItsResultAfterAllBeforeIt) {
    for (const std::size_t threads : {0, 4}) {
        OrderedBatches<int, int> batches(
            100, threads, [](int n) { return n; },
            [](std::size_t n) {
                // Thrown on the calling thread itself, perhaps while it prepares ahead for an
                // earlier result, so it has to be kept until number 37 is asked for.
                if (n == 37) throw std::runtime_error("no 37");
                return static_cast<int>(n);
            });
        for (int n = 0; n < 37; ++n)
            EXPECT_EQ(batches.Next(), n);
        EXPECT_THROW(batches.Next(), std::runtime_error);
    }
}

TEST(OrderedBatches, EndsWithResultsNotTakenWithoutWaitingForTheRest) {
    std::atomic<int> made{0};
    {
        OrderedBatches<int> batches(1000, 4, [&made](std::size_t n) {
            ++made;
            return static_cast<int>(n);
        });
        // The block ends with 999 results not taken. The counter is declared outside it, since the
        // function refers to it and it is read after batches is gone.
        EXPECT_EQ(batches.Next(), 0);
    }
    // Each thread holds at most one result made and makes one more: the rest are never made.
    EXPECT_LE(made, 1 + 4 * 2);
}

}  // namespace
}  // namespace kestrel
