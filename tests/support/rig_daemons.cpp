/*
 * Offers rig control on loopback in two ways: from threads of this process that answer out of a
 * table, and from a rigctld run as a child process. In the fake, Serve accepts connections and
 * hands each to a thread in Converse; the table is shared under mutex_, so a test may change
 * replies while clients are connected. Both wait on a pipe beside their socket, and closing its
 * writing end stops them. The child process is polled until it accepts connections, and its rig is
 * set by running rigctl.
 */
#include "support/rig_daemons.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace kestrel::testing {

namespace {

// A socket bound to 127.0.0.1 on a port the system chooses; listening when asked.
int BoundLoopbackSocket(bool listening, std::uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("no socket for a test daemon");
    // The port stays 0, which lets the system choose one; getsockname then writes the chosen port
    // into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        (listening && ::listen(fd, 8) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot bind a loopback port for a test daemon");
    }
    port = ntohs(address.sin_port);
    return fd;
}

void SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error here, where SIGPIPE
        // would by default end the whole test process. A send may take only part of the bytes,
        // hence the loop.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client has gone: the rest is not wanted
        sent += static_cast<std::size_t>(n);
    }
}

bool Accepts(const NetAddress& address) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(address.port);
    ::inet_pton(AF_INET, address.host.c_str(), &target.sin_addr);
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    ::close(fd);
    return connected;
}

// Waits for the program to end and returns its exit status, or -1 when a signal ended it. Its
// output is thrown away, so the status is all a caller learns.
int Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + arguments[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    // With "/a:/b", of length 5, start takes the values 0 and 3 and then 6, which ends the loop.
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

NetAddress UnusedLoopbackAddress() {
    std::uint16_t port = 0;
    ::close(BoundLoopbackSocket(false, port));
    return {"127.0.0.1", port};
}

FakeRigctld::FakeRigctld() {
    std::uint16_t port = 0;
    listener_ = BoundLoopbackSocket(true, port);
    address_ = {"127.0.0.1", port};
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for a test daemon");
    // Started last, because Serve uses the listener and the pipe at once.
    thread_ = std::thread([this] { Serve(); });
}

// Closing the writing end makes the reading end report a hang-up to every thread that polls it,
// with no byte to be consumed by the first. The reading end and the listener are closed only after
// the join, as the threads use them until then.
FakeRigctld::~FakeRigctld() {
    ::close(stopPipe_[1]);
    thread_.join();
    ::close(stopPipe_[0]);
    ::close(listener_);
}

void FakeRigctld::Reply(const std::string& command, FakeReply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[command] = std::move(reply);
}

void FakeRigctld::AnswerAsRig(const std::string& hertz, const std::string& mode) {
    Reply("f", {hertz + "\n"});
    Reply("m", {mode + "\n2400\n"});
}

bool FakeRigctld::WaitReadable(int fd) {
    pollfd watched[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    while (::poll(watched, 2, -1) < 0) {
        if (errno != EINTR) return false;
    }
    // Only the pipe is looked at: a stop wins over waiting data, and a hang-up or error on fd
    // counts as readable, so that the following recv or accept meets it.
    return (watched[1].revents & (POLLIN | POLLHUP)) == 0;
}

bool FakeRigctld::Pause(std::chrono::milliseconds length) {
    pollfd stop{stopPipe_[0], POLLIN, 0};
    // A result of 0 means that the full time passed with no stop; a stop ends the pause early and
    // gives false.
    return ::poll(&stop, 1, static_cast<int>(length.count())) == 0;
}

void FakeRigctld::Serve() {
    // Belongs to this thread, which joins them all before it returns, so the destructor's one join
    // covers every conversation.
    std::vector<std::thread> conversations;
    while (WaitReadable(listener_)) {
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        ++connections_;
        conversations.emplace_back([this, connection] {
            Converse(connection);
            ::close(connection);
        });
    }
    for (std::thread& conversation : conversations)
        conversation.join();
}

void FakeRigctld::Converse(int connection) {
    std::string received;
    while (WaitReadable(connection)) {
        char chunk[256];
        ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0) return;
        received.append(chunk, static_cast<std::size_t>(n));
        // A chunk may hold several commands or part of one. After "f\nm" the command f is answered
        // and "m" stays in received until its line end arrives.
        for (std::size_t end; (end = received.find('\n')) != std::string::npos;) {
            const std::string command = received.substr(0, end);
            received.erase(0, end + 1);
            FakeReply reply;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                auto found = replies_.find(command);
                if (found == replies_.end()) continue;
                // Copied so that the lock is released before the delay; otherwise a slow reply
                // would hold up Reply and the other conversations.
                reply = found->second;
            }
            // The delay is waited before a close as well, so a reply can model a rig that hangs
            // for a while and then drops the connection.
            if (!Pause(reply.delay) || reply.close) return;
            SendAll(connection, reply.bytes);
        }
    }
}

bool DummyRigctld::Installed() {
    return OnPath("rigctld") && OnPath("rigctl");
}

DummyRigctld::DummyRigctld() {
    address_ = UnusedLoopbackAddress();
    const std::string port = std::to_string(address_.port);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("cannot start rigctld");
    // The child leaves through exec or, when that fails, through _exit, so the exit handlers and
    // buffered output inherited from the test process are not run or written a second time.
    if (pid_ == 0) {
        // Ends with the test process, also when that one dies without its destructors.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execlp("rigctld", "rigctld", "-m", "1", "-T", address_.host.c_str(), "-t", port.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Up to 500 pauses of 10 ms, so about five seconds, are given to the daemon to start
    // listening.
    for (int tries = 0; tries < 500 && !Accepts(address_); ++tries)
        ::usleep(10'000);
    // The destructor does not run when a constructor throws, so the child is ended and reaped
    // here.
    if (!Accepts(address_)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        throw std::runtime_error("rigctld does not accept connections on " + address_.Text());
    }
}

DummyRigctld::~DummyRigctld() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

void DummyRigctld::Set(const std::string& hertz, const std::string& mode,
                       const std::string& passband) {
    const std::string rig = address_.Text();
    // Each rigctl has ended before the next step, and the mode is not tried once setting the
    // frequency has failed.
    if (Run({"rigctl", "-m", "2", "-r", rig, "F", hertz}) != 0 ||
        Run({"rigctl", "-m", "2", "-r", rig, "M", mode, passband}) != 0) {
        throw std::runtime_error("rigctl could not set the dummy rig");
    }
}

}  // namespace kestrel::testing
