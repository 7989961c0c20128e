/*
 * Makes a timed wait from one full sleep and a single poll.
 */
#include "platform/terminal.hpp"

#include <thread>

namespace kestrel {

std::optional<std::string> Terminal::WaitKeyFor(std::chrono::milliseconds length) {
    std::this_thread::sleep_for(length);
    return PollKey();
}

}  // namespace kestrel
