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
// be safe to run in several threads at once. What make works from, prepare gives on the calling
// thread (what must not be shared among threads, such as reading a file), a result ahead of
// when it is needed. A result whose thread could not be started is made by Next itself; a
// failure of prepare or make is raised by the Next of its result.
namespace kestrel {

template <class Result, class Input = std::size_t>
class OrderedBatches {
public:
    using Make = std::function<Result(Input)>;
    using Prepare = std::function<Input(std::size_t)>;

    OrderedBatches(
        std::size_t count, std::size_t threads, Make make,
        Prepare prepare = [](std::size_t number) { return Input(number); })
        : count_(count),
          stride_(std::max<std::size_t>(threads, 1)),
          make_(std::move(make)),
          prepare_(std::move(prepare)),
          slots_(stride_) {
        for (std::size_t first = 0; first < stride_ && first < count; ++first)
            Hand(slots_[first], first);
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
        Slot& slot = slots_[thread];
        if (thread >= workers_.size()) {
            std::optional<Input> input = std::exchange(slot.input, std::nullopt);
            if (const std::exception_ptr failure = std::exchange(slot.inputFailure, nullptr))
                std::rethrow_exception(failure);
            if (number + stride_ < count_) Hand(slot, number + stride_);
            return make_(std::move(*input));
        }
        // The thread's next input, once it has taken this one's: made while it works.
        if (number + stride_ < count_) {
            {
                std::unique_lock<std::mutex> lock(slot.lock);
                slot.changed.wait(
                    lock, [&slot] { return !slot.input.has_value() && !slot.inputFailure; });
            }
            Hand(slot, number + stride_);
        }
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
        std::optional<Input> input;  // prepared, not yet taken by the thread
        std::exception_ptr inputFailure;
        std::optional<Result> result;  // made, not yet taken
        std::exception_ptr failure;
    };

    // Prepares the input of result number on the calling thread and hands it to slot, whose
    // place for it is free.
    void Hand(Slot& slot, std::size_t number) {
        std::optional<Input> input;
        std::exception_ptr failure;
        try {
            input.emplace(prepare_(number));
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(slot.lock);
        slot.input = std::move(input);
        slot.inputFailure = failure;
        slot.changed.notify_all();
    }

    void Work(std::stop_token stop, std::size_t first) {
        Slot& slot = slots_[first];
        for (std::size_t number = first; number < count_ && !stop.stop_requested();
             number += stride_) {
            std::optional<Input> input;
            std::exception_ptr failure;
            {
                std::unique_lock<std::mutex> lock(slot.lock);
                if (!slot.changed.wait(lock, stop, [&slot] {
                        return slot.input.has_value() || slot.inputFailure;
                    }))
                    return;
                input = std::exchange(slot.input, std::nullopt);
                failure = std::exchange(slot.inputFailure, nullptr);
                slot.changed.notify_all();
            }
            std::optional<Result> result;
            if (!failure) {
                try {
                    result.emplace(make_(std::move(*input)));
                } catch (...) {
                    failure = std::current_exception();
                }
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
    Prepare prepare_;
    std::size_t next_ = 0;
    std::vector<Slot> slots_;
    std::vector<std::jthread> workers_;  // last, so that they stop before the rest goes
};

}  // namespace kestrel
