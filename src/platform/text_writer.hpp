#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrel {

// Writes a text file line by line, each line ended by carriage return and line feed, as the
// work files of the sort programs are written. The lines gather in memory and go out in large
// writes, so a whole file costs a few system calls (counted in FileCounters). The file is
// made anew: one of the name is removed first (a link, not the file it names). Failures raise
// FileError.
class TextFileWriter {
public:
    explicit TextFileWriter(const std::filesystem::path& path);
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;
    // Writes out and closes a file still open; a failure there goes unreported, so a caller
    // that must know closes the file itself.
    ~TextFileWriter();

    void WriteLine(std::string_view text);
    // The text as it stands, line ends and all.
    void Write(std::string_view text);
    // Writes out what was gathered and forces the file out to stable storage.
    void Sync();
    // Writes out what was gathered and closes the file; it is closed even when that fails.
    void Close();

    const std::filesystem::path& Path() const { return path_; }

private:
    void WriteOut();

    std::filesystem::path path_;
    int fd_ = -1;
    std::string pending_;
};

}  // namespace kestrel
