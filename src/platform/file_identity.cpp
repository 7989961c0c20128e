#include "platform/file_identity.hpp"

#include <sys/stat.h>

#include <strings.h>
#include <system_error>

namespace kestrel {

namespace fs = std::filesystem;

namespace {

// A chain of links longer than the system follows is not followed further.
constexpr int kMostLinks = 40;

// The path with the links of its last part followed, as far as they lead.
fs::path LinksFollowed(fs::path path) {
    std::error_code error;
    path = fs::absolute(path, error);
    for (int i = 0; i < kMostLinks && fs::is_symlink(fs::symlink_status(path, error)); ++i) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

bool SameInode(const fs::path& a, const fs::path& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool Exists(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

}  // namespace

bool NamesSameFile(const fs::path& path, const fs::path& file) {
    const fs::path named = LinksFollowed(path);
    const fs::path target = LinksFollowed(file);
    if (Exists(named) && Exists(target)) return SameInode(named, target);
    return ::strcasecmp(named.filename().c_str(), target.filename().c_str()) == 0 &&
           SameInode(named.parent_path(), target.parent_path());
}

}  // namespace kestrel
