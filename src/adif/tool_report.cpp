/*
 * Writes messages and a progress bar to one stream. Progress draws over the same line by means of
 * a carriage return, and barShown_ records that a bar stands there; Line and Details take it off
 * first, so that their text starts on an empty line.
 */
#include "adif/tool_report.hpp"

#include <algorithm>

namespace kestrel {

namespace {

// The bar's whole line: the name cut to fit, the bar, the share in percent; never wider than
// the 80 columns of the narrowest terminal the suite runs on, less one so that no terminal
// wraps it.
constexpr std::size_t kLineWidth = 79;
// The 8 are the two brackets with a blank each and 4 columns for the percent, which leaves 41 for
// the name.
constexpr std::size_t kNameWidth = kLineWidth - ToolReport::kBarWidth - 8;

std::string BarLine(std::string_view what, std::uint64_t done, std::uint64_t total) {
    // A total of 0 counts as finished, which also avoids dividing by it, and a done past total
    // stays at 100.
    const std::uint64_t share =
        total == 0 ? 100 : std::min<std::uint64_t>(done, total) * 100 / total;
    std::string line(what.substr(0, kNameWidth));
    line.resize(kNameWidth, ' ');
    // Rounded down, so that the bar is full only at 100%: 50% fills 15 places, 99% fills 29.
    const auto filled = static_cast<std::size_t>(share * ToolReport::kBarWidth / 100);
    line += " [" + std::string(filled, '#') +
            std::string(static_cast<std::size_t>(ToolReport::kBarWidth) - filled, '.') + "] ";
    std::string percent = std::to_string(share) + "%";
    line += std::string(4 - std::min<std::size_t>(4, percent.size()), ' ') + percent;
    return line;
}

}  // namespace

ToolReport::ToolReport(std::ostream& err, bool terminal, Now now)
    : err_(err), terminal_(terminal), now_(std::move(now)) {}

ToolReport::~ToolReport() {
    EndProgress();
    Flush();
}

void ToolReport::Line(std::string_view text) {
    EndProgress();
    err_ << text << '\n';
}

void ToolReport::Details(const TransferSummary& summary, std::string_view prefix) {
    EndProgress();
    summary.WriteDetails(err_, prefix);
}

void ToolReport::Progress(std::string_view what, std::uint64_t done, std::uint64_t total) {
    if (!terminal_) return;
    const auto now = now_();
    // The first bar is drawn at once. A bar that Line took off comes back only when the interval
    // since the last drawing has passed.
    if (everDrawn_ && now - drawn_ < kInterval) return;
    everDrawn_ = true;
    drawn_ = now;
    err_ << '\r' << BarLine(what, done, total);
    barShown_ = true;
    err_.flush();
}

void ToolReport::EndProgress() {
    if (!barShown_) return;
    // Blanks over the whole width remove the bar, and the second carriage return puts the next
    // text at the start of the line.
    err_ << '\r' << std::string(kLineWidth, ' ') << '\r';
    barShown_ = false;
}

void ToolReport::Flush() {
    err_.flush();
}

std::string CountOf(std::uint64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace kestrel
