/*
 * Tests write permission by asking the system, a folder through access and a regular file through
 * a real open, and passes on just the refusals that mean read-only.
 */
#include "platform/write_access.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/io_counters.hpp"

namespace kestrel {

bool IsReadOnlyError(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

int WriteRefusal(const std::filesystem::path& path) {
    if (int refused = HookedWriteRefusal(path)) return refused;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    int refused = 0;
    if (S_ISDIR(info.st_mode)) {
        if (::access(path.c_str(), W_OK | X_OK) != 0) refused = errno;
    } else if (S_ISREG(info.st_mode)) {
        ++FileCounters().opens;
        // Without O_CREAT or O_TRUNC the open leaves the file's contents alone.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            refused = errno;
        } else {
            ::close(fd);
        }
    }
    // Other failures, such as EMFILE from the open, give 0.
    return IsReadOnlyError(refused) ? refused : 0;
}

}  // namespace kestrel
