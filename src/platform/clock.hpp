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
};

class SystemClock : public Clock {
public:
    CivilDate Today() const override;
    TimeOfDay Now() const override;
    void Pause(std::chrono::milliseconds length) override;
    std::optional<std::string> PauseUntilKey(std::chrono::milliseconds length,
                                             Terminal& keyboard) override;
};

// A clock that stands still and whose pauses take no time; a key already waiting ends one.
class FixedClock : public Clock {
public:
    FixedClock(CivilDate date, TimeOfDay time) : date_(date), time_(time) {}
    CivilDate Today() const override { return date_; }
    TimeOfDay Now() const override { return time_; }
    void Pause(std::chrono::milliseconds) override { ++pauses_; }
    std::optional<std::string> PauseUntilKey(std::chrono::milliseconds length,
                                             Terminal& keyboard) override;

    void Set(CivilDate date, TimeOfDay time) {
        date_ = date;
        time_ = time;
    }
    int Pauses() const { return pauses_; }

private:
    CivilDate date_;
    TimeOfDay time_;
    int pauses_ = 0;
};

}  // namespace kestrel
