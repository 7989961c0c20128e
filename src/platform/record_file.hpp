#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrel {

// A random-access file of fixed-length records, numbered from 1. Reading past the end gives a
// record of NUL bytes; writing past the end makes the file longer. Each read (of one record or
// of a block of them) and each write is one system call, counted in FileCounters. Failures
// raise FileError.
class RecordFile {
public:
    RecordFile() = default;
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    // A file still open is synced and closed; a failure there goes unreported, so a caller
    // that must know closes the file itself.
    ~RecordFile();

    // Opens for reading and writing, creating an empty file when none exists. A file the system
    // will not let this process write (a read-only file, folder or file system) is opened for
    // reading only, and one it will not let it make is open as an empty file: their writes raise
    // FileError with the refusal.
    static RecordFile Open(const std::filesystem::path& path, std::size_t recordLength);

    bool IsOpen() const { return fd_ >= 0 || absent_; }
    // The errno with which the system refuses writing the file, or 0 when it may be written.
    int WriteRefused() const { return refusal_; }
    std::size_t RecordLength() const { return recordLength_; }
    std::uint64_t Length() const { return length_; }
    const std::filesystem::path& Path() const { return path_; }

    // Fills buffer (resized to one record) with record r.
    void Read(std::uint64_t record, std::string& buffer) const;
    // Fills buffer (resized to count records) with records first to first + count - 1 in as few
    // reads as the system allows; the part past the end of the file is NUL bytes.
    void ReadRecords(std::uint64_t first, std::size_t count, std::string& buffer) const;
    // Stores the first record length bytes of buffer (NUL-padded when shorter) as record r.
    void Write(std::uint64_t record, std::string_view buffer);
    // Stores whole records as records first, first + 1, ... in as few writes as the system
    // allows; the last may be short when the file then ends inside it (its new end, or past).
    void WriteRecords(std::uint64_t first, std::string_view bytes);
    // Forces what was written out to stable storage; a file with nothing written since its
    // last sync makes no system call.
    void Sync();
    // Syncs and closes; the file is closed even when the sync fails, which raises FileError.
    void Close();

private:
    void CloseQuietly() noexcept;

    int fd_ = -1;
    bool absent_ = false;  // open as an empty file the system will not let this process make
    int refusal_ = 0;
    std::uint64_t unsynced_ = 0;  // writes since the last sync
    std::size_t recordLength_ = 0;
    std::uint64_t length_ = 0;
    std::filesystem::path path_;
};

}  // namespace kestrel
