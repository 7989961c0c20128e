/*
 * Reads the system time as UTC and pauses either by sleeping or by waiting on the terminal for a
 * key. The fixed clock's keyed pause is only counted, then the keyboard is polled once.
 */
#include "platform/clock.hpp"

#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/terminal.hpp"

namespace kestrel {

namespace {

std::tm UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    // The reentrant form fills the caller's own struct, so no static buffer is shared between
    // threads.
    gmtime_r(&now, &parts);
    return parts;
}

}  // namespace

std::string CivilDateText(const CivilDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
    return text;
}

CivilDate SystemClock::Today() const {
    std::tm parts = UtcNow();
    // The C library counts years from 1900 and months from 0: 89 and 5 become 1989 and 6.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

TimeOfDay SystemClock::Now() const {
    std::tm parts = UtcNow();
    return {parts.tm_hour, parts.tm_min};
}

void SystemClock::Pause(std::chrono::milliseconds length) {
    std::this_thread::sleep_for(length);
}

std::optional<std::string> SystemClock::PauseUntilKey(std::chrono::milliseconds length,
                                                      Terminal& keyboard) {
    return keyboard.WaitKeyFor(length);
}

std::chrono::steady_clock::time_point SystemClock::Monotonic() {
    return std::chrono::steady_clock::now();
}

std::optional<std::string> FixedClock::PauseUntilKey(std::chrono::milliseconds length,
                                                     Terminal& keyboard) {
    Pause(length);
    return keyboard.PollKey();
}

}  // namespace kestrel
