#include "suite/suite.hpp"

#include <cctype>

#include "platform/drives.hpp"
#include "platform/exit_status.hpp"
#include "platform/file_error.hpp"
#include "shared/data_files.hpp"
#include "shared/recovery_notice.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kMenuProgram = "kwhub";

}  // namespace

std::string ProgramName(std::string_view name) {
    std::string plain(Drives::WithoutDrive(name));
    for (char& c : plain)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return plain;
}

void Suite::Register(const std::string& name, ProgramMain main) {
    programs_[ProgramName(name)] = std::move(main);
}

bool Suite::CanStart(std::string_view name) const {
    return programs_.count(ProgramName(name)) != 0;
}

namespace {

// While a run goes on, a journal that a program's first file of the logbook finds is told on
// line 25 before the program reads anything of it.
class RecoveryNotices {
public:
    RecoveryNotices(Drives& drives, Suite& suite) : drives_(drives) {
        drives.SetRecoveryNotice([&suite](const Drives::Recovery& recovery) {
            Context ctx(suite.Start());
            TellRecovery(ctx, recovery.found);
        });
    }
    ~RecoveryNotices() { drives_.SetRecoveryNotice(nullptr); }
    RecoveryNotices(const RecoveryNotices&) = delete;
    RecoveryNotices& operator=(const RecoveryNotices&) = delete;

private:
    Drives& drives_;
};

}  // namespace

int Suite::Run(std::string_view first) {
    std::string next(first);
    state_ = SharedState{};
    RecoveryNotices notices(platform_.drives, *this);
    // A program that cannot be started or cannot serve brings the operator back to the menu,
    // its files all written already; only a run that cannot reach the menu ends.
    const auto menuReached = [this, &next](const std::string& message) {
        if (started_.empty() || ProgramName(next) == kMenuProgram || !CanStart(kMenuProgram))
            return false;
        Tell(message + "  Press a key for the menu.");
        state_.actionCode = action_code::kNothing;
        next = kMenuProgram;
        return true;
    };
    for (;;) {
        auto program = programs_.find(ProgramName(next));
        if (program == programs_.end()) {
            const std::string message =
                "Cannot start " + ProgramName(next) + ": it is not part of Kestrel.";
            if (menuReached(message)) continue;
            return Stop(message, exit_status::kNotInSuite);
        }
        started_.push_back(program->first);
        try {
            const Transfer transfer = RunProgram(program->second);
            if (transfer.kind == Transfer::Kind::EndRun) return transfer.exitStatus;
            if (transfer.kind == Transfer::Kind::StartAfresh) state_ = SharedState{};
            next = transfer.program;
        } catch (const ProgramStopped& stopped) {
            if (!menuReached(stopped.what())) return Stop(stopped.what(), stopped.ExitStatus());
        } catch (const RunStopped& stopped) {
            return Stop(stopped.what(), stopped.ExitStatus());
        } catch (const FileError& error) {
            return Stop(StoppedBy(error), exit_status::kFileError);
        }
    }
}

Transfer Suite::RunProgram(const ProgramMain& main) {
    Context ctx(Start());
    Transfer transfer = main(ctx);
    // What the program drew last (" .... OK .... " before a hand-over) is on the terminal while
    // its files are forced out and the next program starts.
    ShowScreen(ctx);
    // A program that ends or hands over has its files closed, and so forced out, before the
    // next one starts; one that fails leaves them to the files' own closing.
    CloseAll(ctx);
    return transfer;
}

void Suite::Tell(const std::string& message) {
    Context ctx(Start());
    screen_.SetColours(7, 0);
    // The whole message, on as many lines above line 25 as it needs.
    PrintLinesUpTo(ctx, 25, message);
    Bell(ctx);
    WaitKey(ctx);
}

int Suite::Stop(const std::string& message, int exitStatus) {
    Tell(message + "  Press a key.");
    return exitStatus;
}

}  // namespace kestrel
