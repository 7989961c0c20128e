/*
 * Answers the write hook from one path and one error kept for the whole process, so a second
 * WriteRefused would replace the first, and the end of either lifts the refusal.
 */
#include "support/write_refusal.hpp"

#include <string>

#include "platform/io_counters.hpp"

namespace kestrel::testing {

namespace {

std::string refusedPath;
int refusedError = 0;

int Refuse(const std::filesystem::path& path) {
    const std::string candidate = path.lexically_normal().string();
    // The slash is checked so that refusing /a/b covers /a/b/c but not /a/bc.
    const bool inside =
        candidate == refusedPath || (candidate.size() > refusedPath.size() &&
                                     candidate.compare(0, refusedPath.size(), refusedPath) == 0 &&
                                     candidate[refusedPath.size()] == '/');
    return inside ? refusedError : 0;
}

}  // namespace

WriteRefused::WriteRefused(const std::filesystem::path& path, int error) {
    refusedPath = path.lexically_normal().string();
    // Normalising keeps a trailing slash, with which the folder's own path would not match.
    if (refusedPath.size() > 1 && refusedPath.back() == '/') refusedPath.pop_back();
    refusedError = error;
    SetWriteRefusalHook(Refuse);
}

WriteRefused::~WriteRefused() {
    SetWriteRefusalHook(nullptr);
}

}  // namespace kestrel::testing
