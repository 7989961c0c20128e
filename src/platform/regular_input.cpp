/*
 * Opens a path, checks with fstat on that same descriptor that it is a regular file, and hands
 * back either the input or a refusal text. The object owns the descriptor; its stream pulls bytes
 * through the buffer's underflow, one block at a time. Seeking moves the descriptor itself, so
 * reads and seeks share one file offset.
 */
#include "platform/regular_input.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace kestrel {

namespace {

// What a file that is not a regular file is, for the operator.
std::string NotRegular(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a pipe, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    return "it is not a regular file";
}

}  // namespace

RegularInput::Opening RegularInput::Open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {nullptr, std::strerror(errno)};
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // The close that follows may overwrite errno, so the reason is kept first.
        const int error = errno;
        ::close(fd);
        return {nullptr, std::strerror(error)};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return {nullptr, NotRegular(status.st_mode)};
    }
    // A regular file is read as any other: waiting for the disk as reads do.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {std::unique_ptr<RegularInput>(
                new RegularInput(fd, static_cast<std::uint64_t>(status.st_size))),
            {}};
}

// The stream points at buffer_, which is declared before it and therefore outlives it.
RegularInput::RegularInput(int fd, std::uint64_t size)
    : fd_(fd), size_(size), buffer_(fd), stream_(&buffer_) {}

RegularInput::~RegularInput() {
    ::close(fd_);
}

// Refills the block only once it is used up; a read of 0 bytes is the end of the file.
RegularInput::Buffer::int_type RegularInput::Buffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t got = 0;
    do {
        got = ::read(fd_, block_, sizeof block_);
    } while (got < 0 && errno == EINTR);
    // The stream takes a failure thrown here for one of its reading: it sets badbit.
    if (got < 0) throw std::system_error(errno, std::generic_category(), "read");
    if (got == 0) return traits_type::eof();
    setg(block_, block_, block_ + got);
    return traits_type::to_int_type(*gptr());
}

RegularInput::Buffer::pos_type RegularInput::Buffer::seekoff(off_type offset,
                                                             std::ios_base::seekdir from,
                                                             std::ios_base::openmode which) {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    off_type base = 0;
    if (from == std::ios_base::cur) {
        const off_type at = ::lseek(fd_, 0, SEEK_CUR);
        if (at < 0) return pos_type(off_type(-1));
        // The descriptor stands at the end of the block, ahead of the reader by the unread bytes.
        // With 65536 bytes read and 100 of them taken, base is 65536 - 65436 = 100.
        base = at - (egptr() - gptr());
    } else if (from == std::ios_base::end) {
        base = ::lseek(fd_, 0, SEEK_END);
        if (base < 0) return pos_type(off_type(-1));
    }
    const off_type target = ::lseek(fd_, base + offset, SEEK_SET);
    // Emptying the block makes the next read call underflow, which reads from the new offset;
    // otherwise stale bytes would come first.
    setg(block_, block_, block_);
    return pos_type(target);
}

RegularInput::Buffer::pos_type RegularInput::Buffer::seekpos(pos_type position,
                                                             std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace kestrel
