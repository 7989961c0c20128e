#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace kestrel {

class Terminal;

struct CivilDate {
    int year = 1989;
    int month = 6;
    int day = 1;
};

// The date as the menu and the report pages show it: MM-DD-YYYY.
std::string CivilDateText(const CivilDate& date);

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
};

// Today's date and the time of day in UTC (contact times are UTC), and short pauses.
class Clock {
public:
    virtual ~Clock() = default;
    virtual CivilDate Today() const = 0;
    virtual TimeOfDay Now() const = 0;
    virtual void Pause(std::chrono::milliseconds length) = 0;
    // A pause that a key typed on keyboard ends early: the key, or nothing when the pause ran
    // its length.
    virtual std::optional<std::string> PauseUntilKey(std::chrono::milliseconds length,
                                                     Terminal& keyboard) = 0;
    // A time that only goes forward, for how long work has run (the keyboard polls of a long
    // loop go by it).
    virtual std::chrono::steady_clock::time_point Monotonic() = 0;
};

class SystemClock : public Clock {
public:
    CivilDate Today() const override;
    TimeOfDay Now() const override;
    void Pause(std::chrono::milliseconds length) override;
    std::optional<std::string> PauseUntilKey(std::chrono::milliseconds length,
                                             Terminal& keyboard) override;
    std::chrono::steady_clock::time_point Monotonic() override;
};

// A clock that stands still and whose pauses take no time; a key already waiting ends one. Its
// monotonic time stands still too, unless a test has each reading move it on, as work that
// takes time would.
class FixedClock : public Clock {
public:
    FixedClock(CivilDate date, TimeOfDay time) : date_(date), time_(time) {}
    CivilDate Today() const override { return date_; }
    TimeOfDay Now() const override { return time_; }
    void Pause(std::chrono::milliseconds) override { ++pauses_; }
    std::optional<std::string> PauseUntilKey(std::chrono::milliseconds length,
                                             Terminal& keyboard) override;

    std::chrono::steady_clock::time_point Monotonic() override {
        ++readings_;
        return monotonic_ += tick_;
    }

    void Set(CivilDate date, TimeOfDay time) {
        date_ = date;
        time_ = time;
    }
    // Each reading of the monotonic time from now on comes tick after the one before.
    void TickEachReading(std::chrono::microseconds tick) { tick_ = tick; }
    int Pauses() const { return pauses_; }
    long Readings() const { return readings_; }

private:
    CivilDate date_;
    TimeOfDay time_;
    int pauses_ = 0;
    std::chrono::steady_clock::time_point monotonic_{};
    std::chrono::microseconds tick_{0};
    long readings_ = 0;
};

}  // namespace kestrel
