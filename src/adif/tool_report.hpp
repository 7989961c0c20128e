#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "adif/transfer_notes.hpp"

// What a command-line tool tells on standard error: lines of messages and, while a long file
// runs and standard error is a terminal, a progress bar on the line below them.
namespace kestrel {

class ToolReport {
public:
    using Now = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kInterval{100};
    static constexpr int kBarWidth = 30;

    // terminal: whether err is a terminal, on which alone the bar is drawn.
    ToolReport(std::ostream& err, bool terminal, Now now = &std::chrono::steady_clock::now);
    ToolReport(const ToolReport&) = delete;
    ToolReport& operator=(const ToolReport&) = delete;
    ~ToolReport();

    // A line of its own, written above the bar (which comes back with the next Progress).
    void Line(std::string_view text);
    // The summary's lines of details, prefix before each, when it has any.
    void Details(const TransferSummary& summary, std::string_view prefix);
    // How far what is named has come, done of total bytes: the bar is drawn again when it has
    // not been for kInterval, so it never costs much of the run.
    void Progress(std::string_view what, std::uint64_t done, std::uint64_t total);
    // The bar taken off its line.
    void EndProgress();
    // Writes out what is buffered.
    void Flush();

private:
    std::ostream& err_;
    bool terminal_;
    Now now_;
    bool barShown_ = false;
    bool everDrawn_ = false;
    std::chrono::steady_clock::time_point drawn_{};
};

// A count with its noun: "1 contact", "3 contacts".
std::string CountOf(std::uint64_t count, std::string_view one, std::string_view many);

}  // namespace kestrel
