#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace kestrel {

// A file operation the system refused (no space, no permission, a device error).
class FileError : public std::runtime_error {
public:
    FileError(const std::filesystem::path& path, const std::string& what, int error);
    const std::filesystem::path& Path() const { return path_; }
    int Error() const { return error_; }

private:
    std::filesystem::path path_;
    int error_;
};

// What a run that a refused file ends says: "Kestrel stopped: " and the error.
std::string StoppedBy(const FileError& error);

// A condition that ends the run with a message to the operator on line 25 and above.
class RunStopped : public std::runtime_error {
public:
    RunStopped(const std::string& message, int exitStatus)
        : std::runtime_error(message), exitStatus_(exitStatus) {}
    int ExitStatus() const { return exitStatus_; }

private:
    int exitStatus_;
};

// A condition that ends one program of the suite, before it has opened or changed anything: the
// operator is told and the run goes on at the menu. Where there is no menu to go to (a tool, or
// the menu itself), it ends the run as RunStopped does.
class ProgramStopped : public RunStopped {
public:
    using RunStopped::RunStopped;
};

}  // namespace kestrel
