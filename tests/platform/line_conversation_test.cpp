// Conversations in lines with a service on the network: the addresses taken, and every way a
// service can fail one, each ending it within its time with the fault named.
#include "platform/line_conversation.hpp"

#include <gtest/gtest.h>

#include "support/rig_daemons.hpp"

namespace kestrel {
namespace {

using namespace std::chrono_literals;
using testing::FakeReply;
using testing::FakeRigctld;

TEST(NetAddress, NumericAddressesAndLocalhostWithAPortAreTaken) {
    // The refusals mark the edges: ports 0 and 65536 lie just outside the range, and a port is
    // digits alone, without a sign. An IPv6 address needs its brackets, as "::1:4532" would not
    // show where the port begins, and an IPv4 address may not have them. Names other than
    // localhost are refused.
    struct Case {
        const char* text;
        const char* host;  // nullptr: refused
        int port;
        // Differs from the input for localhost, which is shown as 127.0.0.1. For IPv6 the brackets
        // return here, though host is without them.
        const char* shown;
    } cases[] = {
        {"127.0.0.1:4532", "127.0.0.1", 4532, "127.0.0.1:4532"},
        {"localhost:4532", "127.0.0.1", 4532, "127.0.0.1:4532"},
        {"192.168.1.20:65535", "192.168.1.20", 65535, "192.168.1.20:65535"},
        {"[::1]:4532", "::1", 4532, "[::1]:4532"},
        {"127.0.0.1", nullptr, 0, ""},
        {"127.0.0.1:", nullptr, 0, ""},
        {"127.0.0.1:0", nullptr, 0, ""},
        {"127.0.0.1:65536", nullptr, 0, ""},
        {"127.0.0.1:45x2", nullptr, 0, ""},
        {"127.0.0.1:+4532", nullptr, 0, ""},
        {"::1:4532", nullptr, 0, ""},
        {"[::1]4532", nullptr, 0, ""},
        {"[127.0.0.1]:4532", nullptr, 0, ""},
        {"shack.example.org:4532", nullptr, 0, ""},
        {"127.0.0.1 :4532", nullptr, 0, ""},
        {":4532", nullptr, 0, ""},
        {"", nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        std::optional<NetAddress> address = ParseNetAddress(c.text);
        // Stops the test on a mismatch, so a missing address below is an expected refusal and
        // c.host is not null where it is compared.
        ASSERT_EQ(address.has_value(), c.host != nullptr) << c.text;
        if (!address) continue;
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
        EXPECT_EQ(address->Text(), c.shown) << c.text;
    }
}

TEST(LineConversation, AnswerLinesComeWithoutTheirLineEnds) {
    FakeRigctld daemon;
    // One reply carries two lines with different ends, so what follows the first line has to be
    // kept for the second ReadLine.
    daemon.Reply("f", {"14074000\r\nUSB\n"});
    LineConversation conversation(daemon.Address(), 2s, 16);
    ASSERT_TRUE(conversation.Send("f"));
    EXPECT_EQ(conversation.ReadLine(), "14074000");
    EXPECT_EQ(conversation.ReadLine(), "USB");
    EXPECT_EQ(conversation.Fault(), LineFault::None);
}

TEST(LineConversation, EachFaultEndsTheConversationAndIsNamed) {
    // The limits are 200 ms and 16 characters: a 400 ms reply is too late and 17 digits are one
    // too many. An endless line is Overlong, not NoAnswer, so the length is judged without waiting
    // for a line end.
    struct Case {
        const char* name;
        FakeReply reply;
        LineFault fault;
    } cases[] = {
        {"silent", {""}, LineFault::NoAnswer},
        {"slower than the time allowed", {"14074000\n", 400ms}, LineFault::NoAnswer},
        {"half a line, then silent", {"1407"}, LineFault::NoAnswer},
        {"closed", {"", 0ms, true}, LineFault::Closed},
        {"a line longer than taken", {std::string(17, '1') + "\n"}, LineFault::Overlong},
        {"a line of 1 MB", {std::string(1 << 20, '1') + "\n"}, LineFault::Overlong},
        {"no line end in 1 MB", {std::string(1 << 20, '1')}, LineFault::Overlong},
    };
    FakeRigctld daemon;
    for (const Case& c : cases) {
        daemon.Reply("f", c.reply);
        // A new conversation for each case, since one that has met a fault takes no further Send.
        LineConversation conversation(daemon.Address(), 200ms, 16);
        conversation.Send("f");
        EXPECT_EQ(conversation.ReadLine(), std::nullopt) << c.name;
        EXPECT_EQ(conversation.Fault(), c.fault) << c.name;
        EXPECT_FALSE(conversation.Send("f")) << c.name << ": a fault ends the conversation";
    }
}

TEST(LineConversation, NothingListeningIsARefusal) {
    LineConversation conversation(testing::UnusedLoopbackAddress(), 2s, 16);
    // The refusal is already known before anything is sent.
    EXPECT_EQ(conversation.Fault(), LineFault::Refused);
    EXPECT_FALSE(conversation.Send("f"));
    EXPECT_EQ(conversation.ReadLine(), std::nullopt);
}

}  // namespace
}  // namespace kestrel
