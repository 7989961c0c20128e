#include "platform/signal_hold.hpp"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/ncurses_terminal.hpp"

namespace kestrel {
namespace {

int notes = -1;  // the write end of the pipe a child tells its steps through

void Note(char step) {
    [[maybe_unused]] ssize_t written = ::write(notes, &step, 1);
}

// As the terminal's handler does: note it ran, then end the process by the signal itself.
void NoteAndReraise(int signal) {
    Note('h');
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// How a child process ended: its notes, the signal that ended it (or 0), and when it ran on a
// terminal, what it showed there and whether it left the terminal in the shell's modes.
struct ChildEnd {
    std::string notes;
    int signal = 0;
    std::string shown;
    bool shellModes = false;
};

// Runs steps in a child process, on a terminal of 80x25 of its own when onTerminal.
ChildEnd RunChild(void (*steps)(), bool onTerminal = false) {
    int pipe[2];
    if (::pipe(pipe) != 0) ADD_FAILURE() << "no pipe";
    int terminal = -1;
    winsize size{25, 80, 0, 0};
    pid_t child = onTerminal ? ::forkpty(&terminal, nullptr, nullptr, &size) : ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        notes = pipe[1];
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        steps();
        Note('a');
        ::_exit(0);
    }
    ::close(pipe[1]);
    ChildEnd end;
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    char step;
    while (::read(pipe[0], &step, 1) == 1)
        end.notes += step;
    ::close(pipe[0]);
    if (terminal >= 0) {
        char bytes[4096];
        ssize_t got;
        while ((got = ::read(terminal, bytes, sizeof bytes)) > 0)
            end.shown.append(bytes, got);
        termios modes{};
        end.shellModes = ::tcgetattr(terminal, &modes) == 0 && (modes.c_lflag & ICANON) != 0 &&
                         (modes.c_lflag & ECHO) != 0;
        ::close(terminal);
    }
    return end;
}

int heldSignal = 0;

// A signal that arrives during the hold takes effect when the hold ends, not before: the
// steps inside it all run, the handler then, and nothing after.
TEST(SignalHold, ASignalDuringTheHoldTakesEffectWhenItEnds) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        heldSignal = signal;
        ChildEnd end = RunChild([] {
            std::signal(heldSignal, NoteAndReraise);
            SignalHold hold;
            ::kill(::getpid(), heldSignal);
            Note('1');
            { SignalHold inner; }
            Note('2');
        });
        EXPECT_EQ(end.notes, "12h") << signal;
        EXPECT_EQ(end.signal, signal);
    }
}

// The real terminal's handler, run as the hold ends, still leaves the full screen and gives
// the shell its modes back.
TEST(SignalHold, TheTerminalIsRestoredWhenAHeldSignalTakesEffect) {
    ChildEnd end = RunChild(
        [] {
            ::setenv("TERM", "xterm", 1);
            NcursesTerminal terminal;
            SignalHold hold;
            ::kill(::getpid(), SIGTERM);
            Note('1');
        },
        true);
    EXPECT_EQ(end.notes, "1");
    EXPECT_EQ(end.signal, SIGTERM);
    EXPECT_NE(end.shown.find("\x1b[?1049h"), std::string::npos) << "the full screen was entered";
    EXPECT_NE(end.shown.rfind("\x1b[?1049l"), std::string::npos) << "and left";
    EXPECT_TRUE(end.shellModes);
}

}  // namespace
}  // namespace kestrel
