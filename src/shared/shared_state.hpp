#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/exit_status.hpp"

namespace kestrel {

inline constexpr int kFileSlots = 16;
inline constexpr std::size_t kRecordWorkLength = 255;

// Action codes: what a program that is handed control is to do.
namespace action_code {
inline constexpr std::int16_t kNothing = 0;            // nothing pending: its ordinary work
inline constexpr std::int16_t kSortPass = 1;           // a sort pass of kwrank0 is in progress
inline constexpr std::int16_t kHelp = 216;             // kwstart shows the help screens for kwdesk
inline constexpr std::int16_t kRebuildThenMenu = 411;  // a new logbook's index, then kwhub
inline constexpr std::int16_t kRebuildThenLogbook = 412;  // the index rebuilt, then kwdesk
inline constexpr std::int16_t kFromMenu = 500;  // started from the menu: back to kwhub when done
inline constexpr std::int16_t kTotals = 513;    // kwtally's QSL totals, then back to kwdesk
inline constexpr std::int16_t kSortFileEntry = 555;  // kwrank0 starts a sort pass at file 1
}  // namespace action_code

// Mode letters: the command of kwdesk in progress.
namespace mode_letter {
inline constexpr std::string_view kAdd = "A";
inline constexpr std::string_view kChange = "E";
inline constexpr std::string_view kGet = "G";
inline constexpr std::string_view kFind = "S";
inline constexpr std::string_view kBrowse = "B";
}  // namespace mode_letter

// The second hand-over number that titles the logbook print "Regular".
inline constexpr std::int16_t kRegularLogbookPrint = 1111;
// The sort mode with which kwrank0 offers "SF" and hands on to kwrank5.
inline constexpr std::int16_t kSortModeSortFile = 3;

// The only memory that crosses from one program of the suite to the next. A fresh block is all
// zero and empty; kwstart fills the environment on a cold start.
struct SharedState {
    // Hand-over request.
    std::int16_t actionCode = 0;
    std::int16_t secondNumber = 0;  // kRegularLogbookPrint titles the logbook print "Regular"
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
    std::string modeLetter;  // a mode_letter, or empty between commands
    // The private folder of a sort's work files when the logbook folder cannot be written,
    // where kwlist reads the sorted list; empty: they are in the logbook folder.
    std::string workFolder;

    bool operator==(const SharedState&) const = default;
};

// True when the block was never set up: the program was started on its own.
inline bool IsColdStart(const SharedState& state) {
    return state.escKey.empty();
}

// How a program ends: hand control to another (block kept), start one afresh (empty block),
// or end the run. A program module returns it to the runner, which acts on it; the routines a
// program calls pass it up to the module when they end the program.
struct [[nodiscard]] Transfer {
    enum class Kind { HandOver, StartAfresh, EndRun };
    Kind kind;
    std::string program;
    int exitStatus = exit_status::kOk;
};

// The programs a hand-over can reach: the runner's list.
class ProgramCatalog {
public:
    virtual ~ProgramCatalog() = default;
    // Whether a program name (with or without a drive prefix) names a program of the suite.
    virtual bool CanStart(std::string_view name) const = 0;
};

// Hand control to the program path followed by name, the block kept.
Transfer HandOver(const SharedState& state, std::string_view name);
// Start name with an empty block.
Transfer StartAfresh(std::string_view name);
// End the run of the suite.
Transfer EndRun(int exitStatus = exit_status::kOk);

}  // namespace kestrel
