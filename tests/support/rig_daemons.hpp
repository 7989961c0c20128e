#pragma once

#include <sys/types.h>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/line_conversation.hpp"

// Daemons of rig control on loopback ports for tests: a fake one that answers as the test tells
// it, so that every fault of a rig can be made on purpose, and hamlib's own rigctld with its
// dummy rig.
namespace kestrel::testing {

// A port of 127.0.0.1 where nothing listens (one the system gave out and that was let go).
NetAddress UnusedLoopbackAddress();

// What the fake daemon does with a command line.
struct FakeReply {
    std::string bytes;                   // sent as they stand (no line end added)
    std::chrono::milliseconds delay{0};  // waited before they are sent
    bool close = false;                  // the connection is closed instead
};

// A thread that accepts connections on a loopback port, each served by a thread of its own as
// rigctld serves them, and answers each command line with the reply set for it; a command
// without a reply gets no answer at all.
class FakeRigctld {
public:
    FakeRigctld();
    ~FakeRigctld();
    FakeRigctld(const FakeRigctld&) = delete;
    FakeRigctld& operator=(const FakeRigctld&) = delete;

    NetAddress Address() const { return address_; }
    void Reply(const std::string& command, FakeReply reply);
    // Replies as rigctld with a radio at hertz in mode with a passband of 2400 Hz.
    void AnswerAsRig(const std::string& hertz, const std::string& mode);
    // Connections accepted so far.
    int Connections() const { return connections_; }

private:
    void Serve();
    void Converse(int connection);
    bool WaitReadable(int fd);  // false once the daemon is to stop
    bool Pause(std::chrono::milliseconds length);

    NetAddress address_;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::mutex mutex_;
    std::map<std::string, FakeReply> replies_;
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// hamlib's rigctld with its dummy rig (model 1) on a free loopback port, started for a test and
// stopped when it ends, whatever happens.
class DummyRigctld {
public:
    // A process of its own that a loaded machine may keep waiting far longer than a station's
    // rig takes: a reading of it is given this long, so that only a wrong answer fails a test.
    static constexpr std::chrono::milliseconds kAnswerTime{10'000};
    // Whether rigctld and rigctl can be run here.
    static bool Installed();

    DummyRigctld();  // returns once it accepts connections
    ~DummyRigctld();
    DummyRigctld(const DummyRigctld&) = delete;
    DummyRigctld& operator=(const DummyRigctld&) = delete;

    NetAddress Address() const { return address_; }
    // Sets the dummy rig's frequency and mode as any program of the station would, with rigctl.
    void Set(const std::string& hertz, const std::string& mode, const std::string& passband);

private:
    NetAddress address_;
    pid_t pid_ = -1;
};

}  // namespace kestrel::testing
