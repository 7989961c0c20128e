#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// Results numbered from 0 made side by side by a few threads and handed out in the order of
// their numbers: thread t makes results t, t + threads, t + 2 * threads, ..., each waiting until
// the one before it is taken, so at most two results of each thread are held at once. make must
// be safe to run in several threads at once. A result whose thread could not be started is made
// by Next itself; a failure of make is raised by the Next of its result.
namespace kestrel {

template <class Result>
class OrderedBatches {
public:
    using Make = std::function<Result(std::size_t)>;

    OrderedBatches(std::size_t count, std::size_t threads, Make make)
        : count_(count),
          stride_(std::max<std::size_t>(threads, 1)),
          make_(std::move(make)),
          slots_(stride_) {
        try {
            for (std::size_t first = 0; first < threads && first < count; ++first)
                workers_.emplace_back([this, first](std::stop_token stop) { Work(stop, first); });
        } catch (const std::system_error&) {
            // Fewer threads than asked for: Next makes the results of those missing.
        }
    }

    // Stops the threads and waits for them, results not taken dropped.
    ~OrderedBatches() = default;

    bool Done() const { return next_ == count_; }

    // The next result in order.
    Result Next() {
        const std::size_t number = next_++;
        const std::size_t thread = number % stride_;
        if (thread >= workers_.size()) return make_(number);
        Slot& slot = slots_[thread];
        std::unique_lock<std::mutex> lock(slot.lock);
        slot.changed.wait(lock, [&slot] { return slot.result.has_value() || slot.failure; });
        const std::exception_ptr failure = std::exchange(slot.failure, nullptr);
        std::optional<Result> result = std::exchange(slot.result, std::nullopt);
        slot.changed.notify_all();
        if (failure) std::rethrow_exception(failure);
        return std::move(*result);
    }

private:
    struct Slot {
        std::mutex lock;
        std::condition_variable_any changed;
        std::optional<Result> result;  // made, not yet taken
        std::exception_ptr failure;
    };

    void Work(std::stop_token stop, std::size_t first) {
        Slot& slot = slots_[first];
        for (std::size_t number = first; number < count_ && !stop.stop_requested();
             number += stride_) {
            std::optional<Result> result;
            std::exception_ptr failure;
            try {
                result.emplace(make_(number));
            } catch (...) {
                failure = std::current_exception();
            }
            std::unique_lock<std::mutex> lock(slot.lock);
            if (!slot.changed.wait(lock, stop,
                                   [&slot] { return !slot.result.has_value() && !slot.failure; }))
                return;
            slot.result = std::move(result);
            slot.failure = failure;
            slot.changed.notify_all();
            if (failure) return;
        }
    }

    std::size_t count_;
    std::size_t stride_;
    Make make_;
    std::size_t next_ = 0;
    std::vector<Slot> slots_;
    std::vector<std::jthread> workers_;  // last, so that they stop before the rest goes
};

}  // namespace kestrel
