#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

inline constexpr int kFileSlots = 16;
inline constexpr std::size_t kRecordWorkLength = 255;

// The only memory that crosses from one program of the suite to the next. A fresh block is all
// zero and empty; kwstart fills the environment on a cold start.
struct SharedState {
    // Hand-over request.
    std::int16_t actionCode = 0;
    std::int16_t secondNumber = 0;  // 1111 titles the logbook print "Regular"
    std::int16_t thirdNumber = 0;
    std::int16_t sortMode = 0;
    std::string handOffText;  // kwdesk's new-logbook flag, or kwrank9's "ALL" / start date
    double savedRecord = 0;   // kwdesk's current record while another program runs

    // Environment.
    std::string dataPath;
    std::string programPath;
    std::string escKey;  // empty: the block was never set up (cold start)
    std::string upKey, downKey, leftKey, rightKey;
    std::string insertKey, deleteKey, endKey, ctrlEndKey, homeKey;
    std::string backspaceKey, enterKey, blankKey;
    std::string lowestTyped, highestTyped;
    std::string upKeyLabel, downKeyLabel, escKeyLabel;
    std::string autoAdvance;
    std::string layoutBaseName;
    std::int16_t highestFileNumber = 0;

    // Colours.
    std::int16_t highlightFg = 0;
    std::int16_t highlightBg = 0;
    std::int16_t normalFg = 0;
    std::int16_t normalBg = 0;
    std::int16_t border = 0;

    // Data-file working state.
    std::int16_t fileSelector = 0;
    std::int16_t keyFileSelector = 0;
    std::array<double, kFileSlots> recordCount{};
    std::array<double, kFileSlots> currentRecord{};
    std::string recordWork;  // 255 characters once kwstart has set it up
    std::int16_t fieldCount = 0;
    std::string setupCopy;  // the 255 characters of set-up record 1
    std::int16_t browseField = 0;
    std::string browseValue;  // empty: browse off
    std::int16_t browseLength = 0;
    std::string reportHeading;
    std::string modeLetter;  // "A", "E", "G", "S", "B" or empty

    bool operator==(const SharedState&) const = default;
};

// True when the block was never set up: the program was started on its own.
inline bool IsColdStart(const SharedState& state) {
    return state.escKey.empty();
}

// Hand control to the program path followed by name, the block kept. Does not return.
[[noreturn]] void HandOver(const SharedState& state, std::string_view name);
// Start name with an empty block. Does not return.
[[noreturn]] void StartAfresh(std::string_view name);
// End the run of the suite. Does not return.
[[noreturn]] void EndRun(int exitStatus = 0);

}  // namespace kestrel
