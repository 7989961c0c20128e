/*
 * Keeps records of one fixed length, numbered from 1, in a file read and written at computed
 * offsets. Open settles whether writing is possible and stores a refusal as an errno, which
 * WriteRecords raises later. Writes add to unsynced_ and to a shared counter, and a successful
 * Sync takes them off both. Close syncs first and reports a failure, while destruction and move
 * assignment close without reporting one.
 */
#include "platform/record_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "platform/file_error.hpp"
#include "platform/file_io.hpp"
#include "platform/io_counters.hpp"
#include "platform/write_access.hpp"

namespace kestrel {

// The source is left without a descriptor or unsynced writes, so its destructor neither closes the
// file nor lowers the shared counter.
RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      absent_(std::exchange(other.absent_, false)),
      refusal_(other.refusal_),
      unsynced_(std::exchange(other.unsynced_, 0)),
      recordLength_(other.recordLength_),
      length_(other.length_),
      path_(std::move(other.path_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        CloseQuietly();
        fd_ = std::exchange(other.fd_, -1);
        absent_ = std::exchange(other.absent_, false);
        refusal_ = other.refusal_;
        unsynced_ = std::exchange(other.unsynced_, 0);
        recordLength_ = other.recordLength_;
        length_ = other.length_;
        path_ = std::move(other.path_);
    }
    return *this;
}

RecordFile::~RecordFile() {
    CloseQuietly();
}

RecordFile RecordFile::Open(const std::filesystem::path& path, std::size_t recordLength) {
    RecordFile file;
    ++FileCounters().opens;
    file.refusal_ = HookedWriteRefusal(path);
    // A refusal skips this open and with it O_CREAT, so a missing file is not created.
    if (file.refusal_ == 0) {
        file.fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (file.fd_ < 0 && IsReadOnlyError(errno)) file.refusal_ = errno;
    }
    // A file the system will not let this process write is read all the same; one it will not
    // let it make reads as empty.
    if (file.refusal_ != 0) {
        file.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // With no descriptor, reads give NULs and writes raise the stored refusal.
        if (file.fd_ < 0 && errno == ENOENT) {
            file.absent_ = true;
            file.recordLength_ = recordLength;
            file.path_ = path;
            return file;
        }
    }
    if (file.fd_ < 0) throw FileError(path, "cannot open", errno);
    struct stat info {};
    if (::fstat(file.fd_, &info) != 0) throw FileError(path, "cannot read the length of", errno);
    file.length_ = static_cast<std::uint64_t>(info.st_size);
    file.recordLength_ = recordLength;
    file.path_ = path;
    return file;
}

void RecordFile::Read(std::uint64_t record, std::string& buffer) const {
    ReadRecords(record, 1, buffer);
}

void RecordFile::ReadRecords(std::uint64_t first, std::size_t count, std::string& buffer) const {
    const std::size_t size = count * recordLength_;
    // With 128-byte records, record 3 starts at 256. Record 0 is caught before the unsigned
    // subtraction could wrap.
    const std::uint64_t offset = first < 1 ? 0 : (first - 1) * recordLength_;
    if (fd_ >= 0 && first >= 1 && offset < length_) {
        // What the file does not give (past its end, or cut short since it was opened) is NULs.
        ReadAt(fd_, offset, size, buffer, AtEnd::kNulFill, path_);
    } else {
        buffer.assign(size, '\0');
    }
}

void RecordFile::Write(std::uint64_t record, std::string_view buffer) {
    std::string bytes(buffer.substr(0, recordLength_));
    bytes.resize(recordLength_, '\0');
    WriteRecords(record, bytes);
}

void RecordFile::WriteRecords(std::uint64_t first, std::string_view bytes) {
    if (refusal_ != 0) throw FileError(path_, "cannot write", refusal_);
    if (fd_ < 0) throw FileError(path_, "cannot write to the closed file", 0);
    if (first < 1) throw FileError(path_, "cannot write record 0 of", 0);
    const std::uint64_t offset = (first - 1) * recordLength_;
    // A partial last record must reach the end of the file: with 128-byte records and 300 bytes,
    // 44 bytes at record 3 pass, 40 are refused. The zero length is tested first because the
    // remainder would divide by it.
    if (recordLength_ == 0 ||
        (bytes.size() % recordLength_ != 0 && offset + bytes.size() < length_)) {
        throw FileError(path_, "cannot write part of a record to", 0);
    }
    WriteAt(fd_, offset, bytes, path_);
    if (offset + bytes.size() > length_) length_ = offset + bytes.size();
    // Rounded up, so a partial record counts as one.
    const std::uint64_t records = (bytes.size() + recordLength_ - 1) / recordLength_;
    unsynced_ += records;
    FileCounters().unsyncedWrites += records;
}

void RecordFile::Sync() {
    if (fd_ < 0 || unsynced_ == 0) return;
    NoteFileEvent(FileEvent::kSync, {fd_});
    // EINVAL means the descriptor does not support syncing, which counts as done.
    if (::fdatasync(fd_) != 0 && errno != EINVAL) throw FileError(path_, "cannot save", errno);
    // Reached only on success, so after a failure the writes stay counted.
    FileCounters().unsyncedWrites -= std::exchange(unsynced_, 0);
}

void RecordFile::Close() {
    absent_ = false;
    if (fd_ < 0) return;
    // The failure is held back until the descriptor is closed; a second Close then does nothing.
    std::optional<FileError> failed;
    try {
        Sync();
    } catch (const FileError& error) {
        failed = error;
    }
    ::close(std::exchange(fd_, -1));
    if (failed) throw *failed;
}

void RecordFile::CloseQuietly() noexcept {
    try {
        Close();
    } catch (const FileError&) {
        // Closed all the same; the writes that could not be forced out stay counted as such.
    }
}

}  // namespace kestrel
