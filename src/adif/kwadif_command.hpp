#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.hpp"
#include "platform/drives.hpp"

// The command line of kwadif: what it asks for, its help, and the run of a command.
namespace kestrel {

inline constexpr std::string_view kKwadifVersion = "1.0";

struct KwadifCommand {
    enum class Kind { kHelp, kExport, kImport };
    Kind kind = Kind::kHelp;
    std::optional<std::filesystem::path> logbook;  // none: the current folder
    std::optional<std::filesystem::path> output;   // export's -o
    std::vector<std::filesystem::path> files;      // import's files
    bool dryRun = false;
    // export's --since and --until, as given: YYYYMMDD or the logbook's MM-DD-YY
    std::optional<std::string> since;
    std::optional<std::string> until;
};

// What is wrong with a command line, for the operator.
struct UsageError {
    std::string message;
};

// The arguments after the program's name. --help (or -h) anywhere asks for the help; "--" ends
// the options, so that a file may be named "-x".
std::variant<KwadifCommand, UsageError> ParseKwadifArguments(const std::vector<std::string>& args);

// The text of kwadif --help.
std::string KwadifHelp();

// Runs kwadif on the arguments after its name: the help and the ADI file of export go to out,
// every message, the summary and the progress bar (only when errIsTerminal) to err. base gives
// the drive letters and layouts; the logbook folder is --logbook's, else base's current folder.
// Gives the exit status (kwadif_status, exit_status::kLogbookInUse for a logbook in use,
// exit_status::kFileError for a file the system refused).
int RunKwadif(const std::vector<std::string>& args, Drives::Config base, Clock& clock,
              std::ostream& out, std::ostream& err, bool errIsTerminal);

}  // namespace kestrel
