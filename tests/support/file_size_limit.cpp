/*
 * Lowers the soft file size limit and ignores SIGXFSZ, whose default action would end the process;
 * the destructor puts both back.
 */
#include "support/file_size_limit.hpp"

#include <csignal>

namespace kestrel::testing {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
}

}  // namespace kestrel::testing
