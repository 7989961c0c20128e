#include "rig/rig_values.hpp"

#include <algorithm>
#include <array>

#include "shared/amateur_bands.hpp"

namespace kestrel {

namespace {

constexpr std::uint64_t kHertzPerMegahertz = 1'000'000;
constexpr int kHertzDigits = 6;

// The modes hamlib names, and the logbook's mode of those it can take.
struct RigMode {
    std::string_view word;
    std::string_view logbookMode;  // empty: the operator types the mode
};

constexpr std::array<RigMode, 46> kRigModes = {{
    {"USB", "SSB"},  {"LSB", "SSB"},   {"CW", "CW"},    {"CWR", "CW"},   {"CW-R", "CW"},
    {"CWN", "CW"},   {"AM", "AM"},     {"AMN", "AM"},   {"FM", "FM"},    {"FMN", "FM"},
    {"RTTY", "RTT"}, {"RTTYR", "RTT"}, {"PKTUSB", ""},  {"PKTLSB", ""},  {"PKTFM", ""},
    {"PKTFMN", ""},  {"PKTAM", ""},    {"USBD1", ""},   {"USBD2", ""},   {"USBD3", ""},
    {"LSBD1", ""},   {"LSBD2", ""},    {"LSBD3", ""},   {"PSK", ""},     {"PSKR", ""},
    {"FAX", ""},     {"WFM", ""},      {"AMS", ""},     {"SAM", ""},     {"SAL", ""},
    {"SAH", ""},     {"DSB", ""},      {"ECSSUSB", ""}, {"ECSSLSB", ""}, {"ISBUSB", ""},
    {"ISBLSB", ""},  {"C4FM", ""},     {"D-STAR", ""},  {"DPMR", ""},    {"P25", ""},
    {"NXDN-VN", ""}, {"NXDN-N", ""},   {"DCR", ""},     {"DIGI", ""},    {"SPEC", ""},
    {"IQ", ""},
}};

const RigMode* FindRigMode(std::string_view word) {
    auto mode = std::find_if(kRigModes.begin(), kRigModes.end(),
                             [word](const RigMode& m) { return m.word == word; });
    return mode == kRigModes.end() ? nullptr : &*mode;
}

}  // namespace

bool IsRigMode(std::string_view word) {
    return FindRigMode(word) != nullptr;
}

std::optional<std::string_view> LogbookModeOf(std::string_view rigMode) {
    const RigMode* mode = FindRigMode(rigMode);
    if (mode == nullptr || mode->logbookMode.empty()) return std::nullopt;
    return mode->logbookMode;
}

std::string MegahertzText(std::uint64_t hertz, int decimals) {
    decimals = std::clamp(decimals, 0, kHertzDigits);
    std::uint64_t unit = 1;
    for (int i = decimals; i < kHertzDigits; ++i)
        unit *= 10;
    const std::uint64_t units = hertz / unit + (hertz % unit >= (unit + 1) / 2 ? 1 : 0);
    std::uint64_t perMegahertz = kHertzPerMegahertz / unit;
    std::string text = std::to_string(units / perMegahertz);
    if (decimals > 0) {
        std::string fraction = std::to_string(units % perMegahertz);
        text +=
            "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

bool InAmateurBand(std::uint64_t hertz) {
    return BandOf(static_cast<double>(hertz) / kHertzPerMegahertz) != nullptr;
}

}  // namespace kestrel
