#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace kestrel {

// Maps the suite's file names ("prefix + name", the prefix empty or a drive letter "A:" to
// "H:") to files on this machine. A data drive is the directory named by KESTREL_DRIVE_<letter>,
// or the current directory when unmapped or empty. The program prefix locates the shipped
// layout files the same way, except that an empty or unmapped prefix means the suite's own
// layout directory. Existing files are matched without regard to letter case; a new file gets
// the exact name asked for. The first data file opened in a directory locks that directory for
// the rest of the run, so two runs never write one logbook at once.
class Drives {
public:
    struct Config {
        std::filesystem::path currentDirectory;
        std::map<char, std::filesystem::path> drives;  // upper-case letter -> directory
        std::filesystem::path layoutDirectory;
    };

    explicit Drives(Config config);
    ~Drives();
    Drives(const Drives&) = delete;
    Drives& operator=(const Drives&) = delete;

    // The current directory, KESTREL_DRIVE_A..H and the layout directory of this installation.
    static Config ConfigFromEnvironment();

    std::filesystem::path DataFile(std::string_view name);
    std::filesystem::path ProgramFile(std::string_view name) const;
    std::filesystem::path CurrentDirectoryFile(std::string_view name) const;

    // The drive letter of a "X:" prefix (A to H), or 0.
    static char DriveLetter(std::string_view name);
    // The name without its drive prefix.
    static std::string_view WithoutDrive(std::string_view name);

private:
    void LockDirectory(const std::filesystem::path& directory);

    Config config_;
    std::map<std::filesystem::path, int> locks_;
};

// Finds the entry of directory whose name equals name without regard to case; the exact name
// when there is none.
std::filesystem::path MatchFileName(const std::filesystem::path& directory, std::string_view name);

}  // namespace kestrel
