#include "platform/text_writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"

namespace kestrel {

namespace {

constexpr std::size_t kWriteSize = 64 * 1024;

}  // namespace

TextFileWriter::TextFileWriter(const std::filesystem::path& path) : path_(path) {
    // An old file of the name is removed rather than emptied: emptying a file written a moment
    // ago makes some file systems write its old bytes out first, a wait of milliseconds, where
    // a new file waits for nothing. A removal refused leaves the open to empty it or say why.
    if (int refused = HookedWriteRefusal(path)) throw FileError(path, "cannot create", refused);
    NoteFileEvent(FileEvent::kWrite);
    ::unlink(path.c_str());
    ++FileCounters().opens;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw FileError(path, "cannot create", errno);
    pending_.reserve(kWriteSize);
}

TextFileWriter::~TextFileWriter() {
    try {
        Close();
    } catch (const FileError&) {
        // Closed all the same; a caller that must know calls Close.
    }
}

void TextFileWriter::WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
}

void TextFileWriter::Write(std::string_view text) {
    if (fd_ < 0) throw FileError(path_, "cannot write to the closed file", 0);
    pending_.append(text);
    if (pending_.size() >= kWriteSize) WriteOut();
}

void TextFileWriter::WriteOut() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        NoteFileEvent(FileEvent::kWrite, {fd_});
        ssize_t put = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw FileError(path_, "cannot write", put < 0 ? errno : 0);
        done += static_cast<std::size_t>(put);
    }
    pending_.clear();
}

void TextFileWriter::Sync() {
    if (fd_ < 0) return;
    WriteOut();
    NoteFileEvent(FileEvent::kSync, {fd_});
    if (::fdatasync(fd_) != 0 && errno != EINVAL) throw FileError(path_, "cannot save", errno);
}

void TextFileWriter::Close() {
    if (fd_ < 0) return;
    int fd = fd_;
    try {
        WriteOut();
    } catch (const FileError&) {
        fd_ = -1;
        pending_.clear();
        ::close(fd);
        throw;
    }
    fd_ = -1;
    if (::close(fd) != 0) throw FileError(path_, "cannot write", errno);
}

}  // namespace kestrel
