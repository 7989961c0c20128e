/*
 * Moves bytes at a given offset with pread and pwrite, leaving the descriptor's own position
 * alone, and goes on after a short transfer or a signal's interruption until all are done, each
 * try counted anew.
 */
#include "platform/file_io.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"

namespace kestrel {

std::string_view ReadAt(int fd, std::uint64_t offset, std::size_t count, std::string& buffer,
                        AtEnd atEnd, const std::filesystem::path& path) {
    buffer.resize(count);
    std::size_t done = 0;
    while (done < count) {
        ++FileCounters().reads;
        ssize_t got =
            ::pread(fd, buffer.data() + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileError(path, "cannot read", errno);
        // The file ends here: of 10 bytes asked for with 6 left, done stays 6, so kShort gives 6
        // and kNulFill clears the last 4.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    switch (atEnd) {
        case AtEnd::kShort:
            buffer.resize(done);
            break;
        case AtEnd::kNulFill:
            // Never what the buffer held before.
            std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(done), buffer.end(), '\0');
            break;
        case AtEnd::kFail:
            if (done < count) throw FileError(path, "cannot read", 0);
            break;
    }
    // The view points into buffer, so it holds only until the caller changes that.
    return buffer;
}

void WriteAt(int fd, std::uint64_t offset, std::string_view bytes,
             const std::filesystem::path& path) {
    while (!bytes.empty()) {
        NoteFileEvent(FileEvent::kWrite, {fd});
        ssize_t put = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        // A call that writes nothing is raised too, with error 0, since repeating it could loop
        // for ever.
        if (put <= 0) throw FileError(path, "cannot write", put < 0 ? errno : 0);
        bytes.remove_prefix(static_cast<std::size_t>(put));
        offset += static_cast<std::uint64_t>(put);
    }
}

}  // namespace kestrel
