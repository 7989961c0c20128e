#include "adif/ordered_batches.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace kestrel {
namespace {

TEST(OrderedBatches, HandsOutEveryResultInTheOrderOfItsNumber) {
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
    EXPECT_THROW(batches.Next(), std::runtime_error);
}

TEST(OrderedBatches, EndsWithResultsNotTakenWithoutWaitingForTheRest) {
    std::atomic<int> made{0};
    {
        OrderedBatches<int> batches(1000, 4, [&made](std::size_t n) {
            ++made;
            return static_cast<int>(n);
        });
        EXPECT_EQ(batches.Next(), 0);
    }
    // Each thread holds at most one result made and makes one more: the rest are never made.
    EXPECT_LE(made, 1 + 4 * 2);
}

}  // namespace
}  // namespace kestrel
