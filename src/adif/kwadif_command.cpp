/*
 * Runs the kwadif command line from its arguments to an exit status. The arguments are parsed
 * without touching any file, and the dates are checked next, so a usage error ends the run before
 * a ToolSession exists. The session then serves either the export or the import, and what either
 * throws is turned into one message and one status at the end of RunKwadif.
 */
#include "adif/kwadif_command.hpp"

#include "adif/adif_export.hpp"
#include "adif/adif_import.hpp"
#include "adif/dates_times.hpp"
#include "adif/kwadif_status.hpp"
#include "adif/tool_logbook.hpp"
#include "adif/tool_report.hpp"
#include "platform/exit_status.hpp"
#include "platform/file_error.hpp"

#include <tuple>

namespace kestrel {

namespace {

namespace fs = std::filesystem;

UsageError Usage(const std::string& what) {
    return {"kwadif: " + what + " (kwadif --help tells how to use it)"};
}

// A date of --since or --until as YYYYMMDD: given so, or as the logbook's MM-DD-YY (its year
// by FullYear); nullopt when it is no day of the calendar.
std::optional<std::string> BoundDate(const std::string& text, const CivilDate& today) {
    // The logbook's form is tried first and comes back as YYYYMMDD. Both forms have 8 characters,
    // so the length alone does not tell 01-05-24 from 20240105.
    if (std::optional<std::string> logbook = AdifDate(text, today)) return logbook;
    // ReadAdifDate takes longer forms too, such as 2024-01-05; these are kept out because the text
    // is returned as typed and has to be YYYYMMDD.
    if (text.size() != 8) return std::nullopt;
    std::optional<CivilDate> date = ReadAdifDate(text);
    if (!date) return std::nullopt;
    return text;
}

}  // namespace

std::variant<KwadifCommand, UsageError> ParseKwadifArguments(const std::vector<std::string>& args) {
    KwadifCommand command;
    // Help is looked for before anything else, so it wins over mistakes elsewhere on the line,
    // even where it stands as the value of an option (export -o -h). The command returned is still
    // as constructed, which RunKwadif takes as the request for help. After -- the same words are
    // ordinary arguments.
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") return command;
    }
    if (args.empty()) return Usage("no command given: export or import");
    if (args[0] == "export") {
        command.kind = KwadifCommand::Kind::kExport;
    } else if (args[0] == "import") {
        command.kind = KwadifCommand::Kind::kImport;
    } else {
        return Usage("unknown command \"" + args[0] + "\": export or import");
    }
    const bool exporting = command.kind == KwadifCommand::Kind::kExport;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first -- ends the options. What follows is taken as file names even with a
        // leading dash, as in import -- -log.adi, and a second -- is a name as well.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--logbook" || (exporting && arg == "-o"))) {
            // Checked before ++i below, which takes the next argument whatever it looks like: -o
            // --since names a file called --since.
            if (i + 1 == args.size()) return Usage(arg + " needs a folder or file after it");
            std::optional<fs::path>& slot = arg == "-o" ? command.output : command.logbook;
            // A repeated option is refused, so neither value silently wins over the other.
            if (slot) return Usage(arg + " given twice");
            slot = args[++i];
        } else if (!optionsEnded && exporting && (arg == "--since" || arg == "--until")) {
            if (i + 1 == args.size()) return Usage(arg + " needs a date after it");
            std::optional<std::string>& slot = arg == "--since" ? command.since : command.until;
            if (slot) return Usage(arg + " given twice");
            // Kept as text for now: a two-digit year can be read only with today's date, which
            // RunKwadif has from its clock.
            slot = args[++i];
        } else if (!optionsEnded && !exporting && arg == "--dry-run") {
            command.dryRun = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option " + arg + " for " + args[0]);
        } else if (exporting) {
            return Usage("export takes no file names (-o names the file to write)");
        } else {
            command.files.emplace_back(arg);
        }
    }
    // An export needs no such test, because the loop has already refused file names for it.
    if (!exporting && command.files.empty()) return Usage("import needs the ADI files to read");
    return command;
}

std::string KwadifHelp() {
    // The options and exit statuses are plain text here, tied to no constant, so a change to the
    // parser or to a status has to be made here as well.
    return R"(kwadif: ADIF files in and out of a Kestrel logbook

Usage:
  kwadif export [--logbook DIR] [-o FILE] [--since DATE] [--until DATE]
  kwadif import FILE... [--logbook DIR] [--dry-run]
  kwadif --help

The logbook is the one in DIR, else in the current folder; it is locked while kwadif
works, so an import and a run of Kestrel never change one logbook at once. An export
while Kestrel runs on the logbook reads it as it stands between two of its changes.
An import into a folder without a logbook makes one there first, as the first start
of Kestrel does.

export  writes every contact (not the default record, not deleted ones) as an ADI
        file (ADIF 3.1.4) in the order of date and time on, to standard output or,
        with -o, to FILE, which is replaced whole once all of it is written.
        --since and --until keep the contacts of that date or later, or earlier;
        DATE is YYYYMMDD or MM-DD-YY (a contact without a date is left out then).
import  reads the QSOs of the ADI files and adds those the logbook does not hold yet
        (the same call, date, time on and band) as new contacts, reusing deleted
        records first, and rebuilds the index: all of them or, on any failure or a
        kill, none. A QSO without QSL marks gets D when the station was worked
        before, else N. An import that would take the logbook past record 9999 is
        refused before anything is written. --dry-run reads and checks everything
        and writes nothing (nor makes a logbook). Only regular files are read: a
        device, a pipe or a folder is refused before the logbook is locked.
        A QSO confirmed by a QSL service (QSL_RCVD, LOTW_QSL_RCVD or EQSL_QSL_RCVD
        Y) that matches a contact (the same call, band and mode group, 30 minutes
        apart at most) confirms it instead: QSL received Y, the service's dates
        kept; one that matches none is listed and added as a QSO.

Two-digit years in the logbook are read as the latest year ending in those digits
that is not after this year. Characters outside ASCII are written as their nearest
ASCII letters on export; on import they become PC characters where the logbook's
set has them. Fields the logbook has no place for are left out and counted.

On standard error: every record refused, broken, cut or changed, with its file and
line ("FILE:LINE: ..."), then the counts of each file; a progress bar while a file
is read, when standard error is a terminal.

Exit status:
  0   all went in (or out) as it stood
  1   some records were refused, broken, cut or changed, or the import did not fit
  2   a usage error, a file that cannot be read, no such folder, no logbook to export
  74  a file the system refused to write
  75  the logbook is in use by another Kestrel run (for an export: one in the middle
      of a change that does not come to an end)
  78  no new logbook made: its screen layout cannot serve the logbook
)";
}

int RunKwadif(const std::vector<std::string>& args, Drives::Config base, Clock& clock,
              std::ostream& out, std::ostream& err, bool errIsTerminal) {
    const std::variant<KwadifCommand, UsageError> parsed = ParseKwadifArguments(args);
    if (const UsageError* usage = std::get_if<UsageError>(&parsed)) {
        err << usage->message << '\n';
        return kwadif_status::kUsage;
    }
    // A reference into parsed, which therefore has to live until the function returns.
    const KwadifCommand& command = std::get<KwadifCommand>(parsed);
    if (command.kind == KwadifCommand::Kind::kHelp) {
        out << KwadifHelp();
        return kwadif_status::kDone;
    }
    std::error_code error;
    // A relative folder is made absolute, and the session then works from it instead of the
    // current one. This has to happen before base is moved into the session.
    if (command.logbook) base.currentDirectory = fs::absolute(*command.logbook, error);
    ToolReport report(err, errIsTerminal);
    // Ends the messages of failures caught below, except those of RunStopped, whose text goes out
    // as it is.
    const std::string untouched = command.kind == KwadifCommand::Kind::kImport
                                      ? "; nothing was imported."
                                      : "; nothing was changed.";
    // What stops a command is told here alone, after the tool's name.
    const auto stop = [&report](const std::string& message, int status) {
        report.Line("kwadif: " + message);
        return status;
    };
    ExportRequest exportRequest{command.output, kKwadifVersion, {}, {}};
    // Each row ties an option's text to the bound it fills and to its name for the message. The
    // since row comes first, so when both dates are wrong only --since is named.
    for (auto [given, bound, option] :
         {std::tuple{&command.since, &exportRequest.since, "--since"},
          std::tuple{&command.until, &exportRequest.until, "--until"}}) {
        // An option not given leaves its bound empty, which sets no limit on that side.
        if (!*given) continue;
        *bound = BoundDate(**given, clock.Today());
        if (!*bound) {
            err << Usage(std::string(option) + " \"" + **given +
                         "\" is not a date: YYYYMMDD or MM-DD-YY")
                       .message
                << '\n';
            return kwadif_status::kUsage;
        }
    }
    try {
        // The session lives inside the try block, so a failure while it opens is caught too, and
        // its destructor has run by the time a handler writes its message.
        ToolSession session(std::move(base), clock);
        if (command.kind == KwadifCommand::Kind::kExport) {
            return ExportLogbook(session, exportRequest, out, report);
        }
        return ImportFiles(session, {command.files, command.dryRun}, report);
    } catch (const RunStopped& stopped) {
        // RunStopped brings its own status. It and FileError stand before the handler for
        // std::exception, which would otherwise take any of them derived from that class and
        // report kSoftware.
        return stop(stopped.what(), stopped.ExitStatus());
    } catch (const FileError& failure) {
        return stop(failure.what() + untouched, exit_status::kFileError);
    } catch (const std::exception& failure) {
        // A routine that would ask an operator, or memory run out: the change was not made.
        return stop("stopped: " + std::string(failure.what()) + untouched, exit_status::kSoftware);
    }
}

}  // namespace kestrel
