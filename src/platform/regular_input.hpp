#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

namespace kestrel {

// A file to be read through that is known to be a regular file, so that its reading ends: a
// device (/dev/zero), a pipe or a folder is refused. The file is opened without waiting (a pipe
// with no writer would hold the opening for ever) and judged by the descriptor it was opened
// on, so the file read is the file judged.
class RegularInput {
public:
    // The file opened, or why it cannot be read: the system's reason, or what it is instead
    // ("it is a folder").
    struct Opening;
    static Opening Open(const std::filesystem::path& path);

    ~RegularInput();
    RegularInput(const RegularInput&) = delete;
    RegularInput& operator=(const RegularInput&) = delete;

    // The file's bytes; a failure of the system to read them sets badbit.
    std::istream& Stream() { return stream_; }
    // The size of the file when it was opened.
    std::uint64_t Size() const { return size_; }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(int fd) : fd_(fd) {}

    protected:
        int_type underflow() override;
        // Positions as a file's stream has them, so a reader can tell the size from where it is.
        pos_type seekoff(off_type offset, std::ios_base::seekdir from,
                         std::ios_base::openmode which) override;
        pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

    private:
        int fd_;
        char block_[1 << 16];
    };

    RegularInput(int fd, std::uint64_t size);

    int fd_;
    std::uint64_t size_;
    Buffer buffer_;
    std::istream stream_;
};

struct RegularInput::Opening {
    std::unique_ptr<RegularInput> input;
    std::string refusal;  // when there is no input
};

}  // namespace kestrel
