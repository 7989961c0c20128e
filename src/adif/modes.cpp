/*
 * Translates between the logbook's short mode codes and ADIF's MODE and SUBMODE, working from one
 * table of rows. FindModeCode goes from code to row through a parallel array of packed numbers.
 * ModeFromAdif goes the other way, on upper-case copies: it first sorts out submodes given as
 * modes, then tries the submode's row, then the mode's, and at last cuts the name to three
 * characters, with a note when something is lost.
 */
#include "adif/modes.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "adif/plain_text.hpp"

namespace kestrel {

namespace {

// Codes must be unique and at most three characters, or the packed lookup fails. A mode's own row
// has an empty submode, which is how FindMode tells SSB from USB and LSB.
constexpr std::array<ModeRow, 34> kModes = {{
    {"AM", "AM", ""},
    {"ATV", "ATV", ""},
    {"CW", "CW", ""},
    {"PCW", "CW", "PCW"},
    {"FM", "FM", ""},
    {"FT8", "FT8", ""},
    {"HEL", "HELL", ""},
    {"JT4", "JT4", ""},
    {"JT6", "JT65", ""},
    {"JT9", "JT9", ""},
    {"MFS", "MFSK", ""},
    {"FT4", "MFSK", "FT4"},
    {"JS8", "MFSK", "JS8"},
    {"FST", "MFSK", "FST4"},
    {"Q65", "MFSK", "Q65"},
    {"CON", "CONTESTI", ""},
    {"FSK", "FSK441", ""},
    {"MSK", "MSK144", ""},
    {"OLI", "OLIVIA", ""},
    {"PKT", "PKT", ""},
    {"PSK", "PSK", ""},
    {"ROS", "ROS", ""},
    {"RTT", "RTTY", ""},
    {"SSB", "SSB", ""},
    {"USB", "SSB", "USB"},
    {"LSB", "SSB", "LSB"},
    {"SST", "SSTV", ""},
    {"WSP", "WSPR", ""},
    {"DIG", "DIGITALVOICE", ""},
    {"DMR", "DIGITALVOICE", "DMR"},
    {"DST", "DIGITALVOICE", "DSTAR"},
    {"C4F", "DIGITALVOICE", "C4FM"},
    {"FRE", "DIGITALVOICE", "FREEDV"},
    {"M17", "DIGITALVOICE", "M17"},
}};

// Submodes older files write as modes, with their mode, where the table has no row of them.
struct FormerMode {
    std::string_view name;
    std::string_view mode;
};
// These have no code of their own and end as their mode's: PSK31 becomes PSK, and FST4W becomes
// MFS, not the FST of FST4.
constexpr std::array<FormerMode, 8> kFormerModes = {{
    {"PSK31", "PSK"},
    {"PSK63", "PSK"},
    {"PSK125", "PSK"},
    {"BPSK31", "PSK"},
    {"QPSK31", "PSK"},
    {"FST4W", "MFSK"},
    {"MFSK16", "MFSK"},
    {"JT65A", "JT65"},
}};

// Each row's code packed with its length into one number: a code is found by comparing
// numbers, since every export looks up the mode of every contact.
constexpr std::uint32_t Packed(std::string_view code) {
    // The length goes in first and ends above the characters: "AM" gives 0x02414D, "FT8"
    // 0x03465438. Four characters would push the length out of the 32 bits.
    std::uint32_t packed = static_cast<std::uint32_t>(code.size());
    for (char c : code)
        packed = packed << 8 | static_cast<unsigned char>(c);
    return packed;
}
constexpr auto kPackedCodes = [] {
    std::array<std::uint32_t, kModes.size()> packed{};
    for (std::size_t row = 0; row < kModes.size(); ++row)
        packed[row] = Packed(kModes[row].code);
    return packed;
}();

const ModeRow* Find(auto matches) {
    auto row = std::find_if(kModes.begin(), kModes.end(), matches);
    return row == kModes.end() ? nullptr : &*row;
}

const ModeRow* FindMode(std::string_view mode) {
    return Find([mode](const ModeRow& r) { return r.mode == mode && r.submode.empty(); });
}

const ModeRow* FindSubmode(std::string_view submode) {
    // Without the test for empty, an empty submode would match the first row that has none.
    return Find([submode](const ModeRow& r) { return !r.submode.empty() && r.submode == submode; });
}

}  // namespace

const ModeRow* FindModeCode(std::string_view code) {
    while (!code.empty() && code.back() == ' ')
        code.remove_suffix(1);
    if (code.size() > 3) return nullptr;  // no code is longer
    // A blank code packs to 0, which no row has, so it gives nullptr.
    const auto row = std::find(kPackedCodes.begin(), kPackedCodes.end(), Packed(code));
    return row == kPackedCodes.end() ? nullptr : &kModes[row - kPackedCodes.begin()];
}

LogbookMode ModeFromAdif(std::string_view modeText, std::string_view submodeText) {
    std::string mode = UpperCase(modeText);
    std::string submode = UpperCase(submodeText);
    if (mode.empty() && submode.empty()) return {};
    // A submode written as the mode: MODE USB, MODE PSK31.
    if (!FindMode(mode)) {
        // MODE USB alone, or with SUBMODE USB, is USB. With SUBMODE LSB the two contradict each
        // other, and the text falls through to the end: USB, with a note on USB/LSB.
        if (const ModeRow* row = FindSubmode(mode); row && (submode.empty() || submode == mode)) {
            return {std::string(row->code), {}};
        }
        auto former = std::find_if(kFormerModes.begin(), kFormerModes.end(),
                                   [&mode](const FormerMode& f) { return f.name == mode; });
        if (former != kFormerModes.end() && submode.empty()) {
            submode = mode;
            mode = former->mode;
        }
    }
    if (!submode.empty()) {
        // A submode is enough when no mode is given, but one under another mode than its row's is
        // not taken.
        if (const ModeRow* row = FindSubmode(submode); row && (mode.empty() || row->mode == mode)) {
            return {std::string(row->code), {}};
        }
    }
    if (mode.empty()) {
        std::string code = submode.substr(0, 3);
        // Nothing was cut from a submode of up to three characters, so it needs no note.
        if (submode.size() <= 3) return {code, {}};
        return {code, "SUBMODE " + submode + " is not in the mode table; kept as " + code};
    }
    if (const ModeRow* row = FindMode(mode)) {
        // A submode whose first three characters are its mode's code is that code, as typed.
        std::string code(row->code);
        // PSK with PSK31 gives PSK without a note; PSK with BPSK31 gives PSK too, but the note
        // names the submode.
        if (submode.empty() || submode.substr(0, 3) == code) return {code, {}};
        return {code, "SUBMODE " + submode + " has no code of its own; kept as " + code};
    }
    std::string code = mode.substr(0, 3);
    // An unknown mode of up to three characters is kept whole; a submode beside it would be lost,
    // so that is noted.
    if (mode.size() <= 3 && submode.empty()) return {code, {}};
    std::string given = submode.empty() ? mode : mode + "/" + submode;
    return {code, "MODE " + given + " is not in the mode table; kept as " + code};
}

}  // namespace kestrel
