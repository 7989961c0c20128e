#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/text_screen.hpp"

namespace kestrel {

// Where the screen is shown and keys come from: the real terminal, or a script in tests.
class Terminal {
public:
    virtual ~Terminal() = default;

    // Mirror the screen model (called before every key wait and poll).
    virtual void Show(const TextScreen& screen) = 0;
    // Mirror it while a long loop writes its progress: no more often than the eye can follow,
    // so the loop may call this for every record. Nothing on a terminal that is not watched.
    virtual void ShowProgress(const TextScreen& /*screen*/) {}
    // Block until a key arrives; no polling.
    virtual std::string WaitKey() = 0;
    // A key only if one is already waiting.
    virtual std::optional<std::string> PollKey() = 0;
    // A key that comes within length, taken as soon as it comes; nothing once length has passed.
    // No polling: a terminal that cannot end a wait early sleeps for length, then polls.
    virtual std::optional<std::string> WaitKeyFor(std::chrono::milliseconds length);
};

}  // namespace kestrel
