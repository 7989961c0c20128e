/*
 * Turns what a radio reports into what the logbook can store. A mode word is looked up in one
 * fixed table, which answers both whether the word is known and which logbook mode, if any, it
 * stands for. Frequencies stay whole hertz until they are written as decimal text or compared with
 * the bands. Nothing here keeps state between calls.
 */
#include "rig/rig_values.hpp"

#include <algorithm>
#include <array>

#include "shared/amateur_bands.hpp"
#include "shared/decimal_number.hpp"

namespace kestrel {

namespace {

constexpr std::uint64_t kHertzPerMegahertz = 1'000'000;
constexpr std::size_t kHertzDigits = 6;

// The modes hamlib names, and the logbook's mode of those it can take.
struct RigMode {
    std::string_view word;
    std::string_view logbookMode;  // empty: the operator types the mode
};

// The array's size is written out, so a new mode needs the 46 raised with it. An empty second text
// still makes the word a known mode.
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
    // An unknown word and a known one without a logbook mode give the same nullopt; IsRigMode
    // tells them apart.
    if (mode == nullptr || mode->logbookMode.empty()) return std::nullopt;
    return mode->logbookMode;
}

std::string MegahertzText(std::uint64_t hertz, int decimals) {
    std::string digits = std::to_string(hertz);
    // Zeros in front guarantee at least one digit before the point: 136000 becomes "0136000",
    // split into "0" and "136000".
    if (digits.size() <= kHertzDigits) digits.insert(0, kHertzDigits + 1 - digits.size(), '0');
    const std::size_t point = digits.size() - kHertzDigits;
    Decimal mhz{digits.substr(0, point), digits.substr(point)};
    // A whole part of nothing but zeros finds no other digit, so the size caps the count and the
    // part becomes empty.
    mhz.whole.erase(0, std::min(mhz.whole.find_first_not_of('0'), mhz.whole.size()));
    return Rounded(mhz, static_cast<std::size_t>(std::clamp(decimals, 0, int{kHertzDigits})))
        .Text();
}

bool InAmateurBand(std::uint64_t hertz) {
    return BandOf(static_cast<double>(hertz) / kHertzPerMegahertz) != nullptr;
}

}  // namespace kestrel
