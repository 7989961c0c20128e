#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A short conversation in lines of text with a service on the network, such as hamlib's
// rigctld: connect, send a request line, read its answer lines, close. All of it within one
// deadline, so that a service that is not there, hangs or talks without end never holds the
// caller for longer than the time it allows.
namespace kestrel {

// Where a service listens: a numeric IPv4 or IPv6 address (or localhost) and a TCP port. No
// name is looked up, as a lookup could take any time.
struct NetAddress {
    std::string host;  // "127.0.0.1", "::1"
    std::uint16_t port = 0;

    // "127.0.0.1:4532", "[::1]:4532".
    std::string Text() const;
};

// "HOST:PORT" with HOST an IPv4 address, an IPv6 address in brackets, or localhost (which is
// 127.0.0.1), and PORT 1 to 65535; nullopt for anything else.
std::optional<NetAddress> ParseNetAddress(std::string_view text);

// What went wrong in a conversation; the first fault ends it.
enum class LineFault {
    None,
    Refused,      // nothing listens there
    Unreachable,  // no way to that address
    NoAnswer,     // the deadline passed first
    Closed,       // the service closed the connection before its answer was whole
    Overlong,     // a line longer than the conversation takes
    Failed,       // the system refused a socket call
};

class LineConversation {
public:
    // Connects to address; the conversation must be over within budget from now, and takes
    // answer lines of at most longestLine bytes (without their line end).
    LineConversation(const NetAddress& address, std::chrono::milliseconds budget,
                     std::size_t longestLine);
    ~LineConversation();
    LineConversation(const LineConversation&) = delete;
    LineConversation& operator=(const LineConversation&) = delete;

    // Sends text and a line end; false after a fault.
    bool Send(std::string_view text);
    // The next answer line without its line end ("\n" or "\r\n"), as the bytes came; nullopt
    // after a fault. Bytes past the longest line are never kept: such a line ends the
    // conversation as Overlong.
    std::optional<std::string> ReadLine();
    LineFault Fault() const { return fault_; }

private:
    // Waits until the socket is ready for events or the deadline passes; false after a fault.
    bool WaitFor(short events);

    int socket_ = -1;
    std::chrono::steady_clock::time_point deadline_;
    std::size_t longestLine_;
    std::string pending_;  // bytes received and not yet returned as a line
    LineFault fault_ = LineFault::None;
};

}  // namespace kestrel
