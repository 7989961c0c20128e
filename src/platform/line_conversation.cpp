/*
 * Talks to a TCP service over a non-blocking socket, so that poll in WaitFor is where the waiting
 * is done. The constructor fixes the deadline before it connects, and later waits in Send and
 * ReadLine draw on what is left of it. Failures are kept in fault_ rather than thrown: a
 * constructor that could not connect still yields an object, whose Send and ReadLine then refuse
 * at once.
 */
#include "platform/line_conversation.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace kestrel {

namespace {

constexpr std::string_view kLocalhost = "localhost";
constexpr std::size_t kReceiveChunk = 512;

bool IsIpv6(const std::string& host) {
    in6_addr ignored{};
    return ::inet_pton(AF_INET6, host.c_str(), &ignored) == 1;
}

bool IsIpv4(const std::string& host) {
    in_addr ignored{};
    return ::inet_pton(AF_INET, host.c_str(), &ignored) == 1;
}

// Five digits at most keep the value within 99999, so it cannot overflow before the range check:
// "65536" is read whole and then refused, while "00080" gives 80.
std::optional<std::uint16_t> ParsePort(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

LineFault FaultOfErrno(int error) {
    switch (error) {
        case ECONNREFUSED:
            return LineFault::Refused;
        case ENETUNREACH:
        case EHOSTUNREACH:
        case ENETDOWN:
        case EADDRNOTAVAIL:
            return LineFault::Unreachable;
        case ETIMEDOUT:
            return LineFault::NoAnswer;
        case EPIPE:
        case ECONNRESET:
            return LineFault::Closed;
        default:
            return LineFault::Failed;
    }
}

}  // namespace

// A colon in the host marks IPv6; the brackets keep its colons apart from the one before the port.
std::string NetAddress::Text() const {
    const std::string where = host.find(':') == std::string::npos ? host : "[" + host + "]";
    return where + ":" + std::to_string(port);
}

std::optional<NetAddress> ParseNetAddress(std::string_view text) {
    std::string host;
    std::string_view port;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        // When the bracket ends the text, as in "[::1]", this substr is empty and the text is
        // refused, so close + 2 below never lies past the end.
        if (close == std::string_view::npos || text.substr(close + 1, 1) != ":")
            return std::nullopt;
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
        if (!IsIpv6(host)) return std::nullopt;
    } else {
        const std::size_t colon = text.find(':');
        // A second colon means an IPv6 address without brackets, such as "::1:4532", where address
        // and port cannot be told apart.
        if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos)
            return std::nullopt;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (host == kLocalhost) host = "127.0.0.1";
        if (!IsIpv4(host)) return std::nullopt;
    }
    std::optional<std::uint16_t> number = ParsePort(port);
    if (!number) return std::nullopt;
    return NetAddress{host, *number};
}

LineConversation::LineConversation(const NetAddress& address, std::chrono::milliseconds budget,
                                   std::size_t longestLine)
    : deadline_(std::chrono::steady_clock::now() + budget), longestLine_(longestLine) {
    // Has room for either family's address; ss_family reads back whichever family was set through
    // the cast pointer.
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (address.host.find(':') == std::string::npos) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(address.port);
        if (::inet_pton(AF_INET, address.host.c_str(), &v4->sin_addr) != 1) {
            fault_ = LineFault::Unreachable;
            return;
        }
        length = sizeof *v4;
    } else {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(address.port);
        if (::inet_pton(AF_INET6, address.host.c_str(), &v6->sin6_addr) != 1) {
            fault_ = LineFault::Unreachable;
            return;
        }
        length = sizeof *v6;
    }
    socket_ = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        fault_ = LineFault::Failed;
        return;
    }
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&storage), length) == 0) return;
    if (errno != EINPROGRESS) {
        fault_ = FaultOfErrno(errno);
        return;
    }
    // The socket turns writable when the connection attempt ends, whether it succeeded or not;
    // SO_ERROR then tells which.
    if (!WaitFor(POLLOUT)) return;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    if (error != 0) fault_ = FaultOfErrno(error);
}

LineConversation::~LineConversation() {
    if (socket_ >= 0) ::close(socket_);
}

bool LineConversation::WaitFor(short events) {
    for (;;) {
        // Rounded up, so 0.4 ms left becomes a wait of 1 ms; cut down to 0 it would count as
        // NoAnswer before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            fault_ = LineFault::NoAnswer;
            return false;
        }
        pollfd watched{socket_, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;
        // A timeout or an interrupting signal goes round again and works out the time left afresh,
        // so signals cannot stretch the deadline.
        if (ready < 0 && errno != EINTR) {
            fault_ = LineFault::Failed;
            return false;
        }
    }
}

bool LineConversation::Send(std::string_view text) {
    if (fault_ != LineFault::None) return false;
    std::string line(text);
    line += '\n';
    std::size_t sent = 0;
    while (sent < line.size()) {
        // May take only part of the line, hence the loop. MSG_NOSIGNAL turns a closed connection
        // into EPIPE instead of a SIGPIPE that would end the program.
        const ssize_t n = ::send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n >= 0) {
            sent += static_cast<std::size_t>(n);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitFor(POLLOUT)) return false;
        } else if (errno != EINTR) {
            fault_ = FaultOfErrno(errno);
            return false;
        }
    }
    return true;
}

std::optional<std::string> LineConversation::ReadLine() {
    // A line may end in "\r\n": its length is judged without the "\r".
    const std::size_t longestKept = longestLine_ + 1;
    while (fault_ == LineFault::None) {
        // Looked for before waiting, since one receive can bring several lines; the later ones are
        // handed out by later calls.
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() <= longestLine_) return line;
            fault_ = LineFault::Overlong;
        } else if (pending_.size() > longestKept) {
            // With longestLine_ 10, 11 bytes without "\n" may still be ten and a "\r"; a twelfth
            // rules that out.
            fault_ = LineFault::Overlong;
        } else if (WaitFor(POLLIN)) {
            char chunk[kReceiveChunk];
            const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
            if (n > 0) {
                pending_.append(chunk, static_cast<std::size_t>(n));
            } else if (n == 0) {
                // An unfinished line left in pending_ is discarded, not returned.
                fault_ = LineFault::Closed;
            } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                fault_ = FaultOfErrno(errno);
            }
        }
    }
    pending_.clear();
    return std::nullopt;
}

}  // namespace kestrel
