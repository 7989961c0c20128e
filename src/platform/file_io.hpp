#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Positioned reads and writes of an open file, whole however many system calls they take. Each
// call is counted in FileCounters; a write is an event the fault-injection hook sees.
namespace kestrel {

// What a read does where the file ends before count bytes.
enum class AtEnd {
    kShort,    // gives the bytes there are
    kNulFill,  // gives count bytes, those past the end NULs
    kFail,     // raises FileError: the bytes were known to be there
};

// count bytes from offset into buffer (resized to what it gives), by the rule atEnd. Failures
// raise FileError naming path.
std::string_view ReadAt(int fd, std::uint64_t offset, std::size_t count, std::string& buffer,
                        AtEnd atEnd, const std::filesystem::path& path);

// bytes at offset; a failure (a full disk) raises FileError naming path.
void WriteAt(int fd, std::uint64_t offset, std::string_view bytes,
             const std::filesystem::path& path);

}  // namespace kestrel
