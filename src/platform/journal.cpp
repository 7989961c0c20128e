#include "platform/journal.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"

namespace kestrel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "KESTRELJ";
constexpr std::uint64_t kVersion = 1;
constexpr std::uint64_t kHeaderLength = 24;     // magic, version, number of files, length
constexpr std::uint64_t kChecksumLength = 8;    // ends the journal
constexpr std::uint64_t kAfterNameLength = 12;  // a file's old length and number of runs
constexpr std::uint64_t kRunHeaderLength = 12;  // a run's offset and length
constexpr std::uint64_t kMaxRunLength = 0xffffffff;
constexpr std::size_t kMaxNameLength = 255;
constexpr std::uint64_t kReadSize = 64 * 1024;  // the most of a journal held in memory

// Why a journal was not applied.
constexpr std::string_view kNotAJournal = "it is not a journal of this program";
constexpr std::string_view kUnknownVersion = "it is of a version this program does not know";
constexpr std::string_view kCutShort = "it is cut short";
constexpr std::string_view kWrongLength = "its length does not match";
constexpr std::string_view kBadChecksum = "its checksum does not match";
constexpr std::string_view kDamaged = "its contents do not add up";
constexpr std::string_view kOutsideFolder = "it names a file outside its folder";
constexpr std::string_view kImpossibleLength = "it gives an impossible length";
constexpr std::string_view kNamedTwice = "it names a file twice";
constexpr std::string_view kNotAFile = "it names something that is not a file";

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash) {
    for (char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= kFnvPrime;
    }
    return hash;
}

void PutNumber(std::string& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// A name the journal may restore: one file of its own folder, never the journal itself.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength && name != "." && name != kJournalName &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

bool RunFits(std::uint64_t offset, std::uint64_t length, std::uint64_t oldLength) {
    return length <= oldLength && offset <= oldLength - length;
}

// A file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

void WriteAt(int fd, std::uint64_t offset, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        NoteFileEvent(FileEvent::kWrite);
        ssize_t put = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw FileError(path, "cannot write", put < 0 ? errno : 0);
        bytes.remove_prefix(static_cast<std::size_t>(put));
        offset += static_cast<std::uint64_t>(put);
    }
}

// Up to count bytes from offset into buffer; fewer where the file ends.
std::string_view ReadAt(int fd, std::uint64_t offset, std::size_t count, std::string& buffer,
                        const fs::path& path) {
    buffer.resize(count);
    std::size_t done = 0;
    while (done < count) {
        ++FileCounters().reads;
        ssize_t got =
            ::pread(fd, buffer.data() + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileError(path, "cannot read", errno);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return std::string_view(buffer).substr(0, done);
}

void ForceOut(int fd, const fs::path& path) {
    NoteFileEvent(FileEvent::kSync, {fd});
    if (::fdatasync(fd) != 0 && errno != EINVAL) throw FileError(path, "cannot save", errno);
}

// Reads a journal from its start up to end, a piece at a time.
class JournalReader {
public:
    JournalReader(int fd, const fs::path& path, std::uint64_t end)
        : fd_(fd), path_(path), end_(end) {}

    void Seek(std::uint64_t position) { position_ = std::min(position, end_); }
    std::uint64_t Position() const { return position_; }
    std::uint64_t Left() const { return end_ - position_; }
    void Skip(std::uint64_t count) { position_ += std::min(count, Left()); }

    // The next bytes: at most count, and at least one while any are left.
    std::string_view Next(std::uint64_t count) {
        if (position_ < bufferStart_ || position_ >= bufferStart_ + buffer_.size()) Fill();
        std::size_t at = static_cast<std::size_t>(position_ - bufferStart_);
        std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>({count, buffer_.size() - at, Left()}));
        position_ += length;
        return std::string_view(buffer_).substr(at, length);
    }

    // The next count bytes as text; count is at most what is left.
    std::string Text(std::uint64_t count) {
        std::string text;
        while (text.size() < count && Left() > 0) {
            text.append(Next(count - text.size()));
        }
        return text;
    }

    // The next width bytes as a little-endian number; width is at most what is left.
    std::uint64_t Number(int width) {
        std::string bytes = Text(static_cast<std::uint64_t>(width));
        std::uint64_t value = 0;
        for (std::size_t i = bytes.size(); i-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>(bytes[i]);
        }
        return value;
    }

private:
    void Fill() {
        bufferStart_ = position_;
        buffer_.resize(static_cast<std::size_t>(std::min(kReadSize, Left())));
        std::size_t done = 0;
        while (done < buffer_.size()) {
            ++FileCounters().reads;
            ssize_t got = ::pread(fd_, buffer_.data() + done, buffer_.size() - done,
                                  static_cast<off_t>(position_ + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) throw FileError(path_, "cannot read", got < 0 ? errno : 0);
            done += static_cast<std::size_t>(got);
        }
    }

    int fd_;
    const fs::path& path_;
    std::uint64_t end_;
    std::uint64_t position_ = 0;
    std::uint64_t bufferStart_ = 0;
    std::string buffer_;
};

// A file the journal restores.
struct JournalEntry {
    std::string name;
    std::uint64_t oldLength = 0;
};

// Old bytes of run pieces for the file of index, at offset.
using RunPiece = std::function<void(std::size_t file, std::uint64_t offset, std::string_view)>;

// Walks the files of a journal's body, from after its header to before its checksum, and
// gives what is wrong with them, if anything. Every length is weighed against the bytes left
// before it is taken, so a journal made up by hand cannot make it take more than there is.
// Without a piece routine the old bytes are passed over.
std::optional<std::string_view> WalkFiles(JournalReader& body, std::uint64_t fileCount,
                                          std::vector<JournalEntry>& entries,
                                          const RunPiece* piece) {
    entries.clear();
    if (fileCount > kMaxJournaledFiles) return kDamaged;
    for (std::size_t file = 0; file < fileCount; ++file) {
        if (body.Left() < 2) return kDamaged;
        std::uint64_t nameLength = body.Number(2);
        if (body.Left() < nameLength + kAfterNameLength) return kDamaged;
        JournalEntry entry{body.Text(nameLength), body.Number(8)};
        std::uint64_t runs = body.Number(4);
        if (!IsPlainName(entry.name)) return kOutsideFolder;
        if (entry.oldLength > kMaxJournaledLength) return kImpossibleLength;
        for (const JournalEntry& earlier : entries) {
            if (earlier.name == entry.name) return kNamedTwice;
        }
        for (std::uint64_t run = 0; run < runs; ++run) {
            if (body.Left() < kRunHeaderLength) return kDamaged;
            std::uint64_t offset = body.Number(8);
            std::uint64_t length = body.Number(4);
            if (!RunFits(offset, length, entry.oldLength)) return kImpossibleLength;
            if (body.Left() < length) return kDamaged;
            if (piece == nullptr) {
                body.Skip(length);
                continue;
            }
            for (std::uint64_t done = 0; done < length;) {
                std::string_view bytes = body.Next(length - done);
                (*piece)(file, offset + done, bytes);
                done += bytes.size();
            }
        }
        entries.push_back(std::move(entry));
    }
    if (body.Left() != 0) return kDamaged;
    return std::nullopt;
}

// What a journal that checks out holds.
struct JournalLayout {
    std::uint64_t fileCount = 0;
    std::uint64_t end = 0;  // where its checksum begins
    std::vector<JournalEntry> entries;
};

// Checks the journal open as fd: its header, its own length against the file's, its checksum
// and then its contents. Gives what is wrong, if anything.
std::optional<std::string_view> CheckJournal(int fd, const fs::path& path, JournalLayout& layout) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw FileError(path, "cannot read the length of", errno);
    auto size = static_cast<std::uint64_t>(info.st_size);
    JournalReader reader(fd, path, size);
    std::string magic = reader.Text(std::min<std::uint64_t>(size, kMagic.size()));
    if (magic != kMagic.substr(0, magic.size())) return kNotAJournal;
    if (size < kHeaderLength + kChecksumLength) return kCutShort;
    if (reader.Number(4) != kVersion) return kUnknownVersion;
    layout.fileCount = reader.Number(4);
    std::uint64_t length = reader.Number(8);
    if (length > size) return kCutShort;
    if (length != size) return kWrongLength;
    layout.end = size - kChecksumLength;

    reader.Seek(0);
    std::uint64_t checksum = kFnvOffset;
    while (reader.Position() < layout.end) {
        checksum = Fnv1a(reader.Next(layout.end - reader.Position()), checksum);
    }
    if (reader.Number(8) != checksum) return kBadChecksum;

    JournalReader body(fd, path, layout.end);
    body.Seek(kHeaderLength);
    return WalkFiles(body, layout.fileCount, layout.entries, nullptr);
}

// Checks that every file the journal names is a file, or missing (anyMissing), in folder.
std::optional<std::string_view> CheckTargets(int folder, const fs::path& folderPath,
                                             const std::vector<JournalEntry>& entries,
                                             bool& anyMissing) {
    for (const JournalEntry& entry : entries) {
        struct stat info {};
        if (::fstatat(folder, entry.name.c_str(), &info, 0) != 0) {
            if (errno != ENOENT) throw FileError(folderPath / entry.name, "cannot look at", errno);
            anyMissing = true;
        } else if (!S_ISREG(info.st_mode)) {
            return kNotAFile;
        }
    }
    return std::nullopt;
}

// Puts back the old bytes and lengths of a journal that checked out, and forces every file
// out; a missing file is made anew.
void Restore(int journal, const fs::path& path, int folder, const fs::path& folderPath,
             const JournalLayout& layout) {
    std::vector<Descriptor> files;
    for (const JournalEntry& entry : layout.entries) {
        ++FileCounters().opens;
        files.emplace_back(
            ::openat(folder, entry.name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        if (files.back().Get() < 0) throw FileError(folderPath / entry.name, "cannot open", errno);
    }
    // Bytes the file still holds need not be written again: an operation that failed at its
    // first write is undone without a write, so a full disk cannot stand in the way.
    std::string held;
    RunPiece restore = [&](std::size_t file, std::uint64_t offset, std::string_view bytes) {
        const fs::path filePath = folderPath / layout.entries[file].name;
        if (ReadAt(files[file].Get(), offset, bytes.size(), held, filePath) == bytes) return;
        WriteAt(files[file].Get(), offset, bytes, filePath);
    };
    JournalReader body(journal, path, layout.end);
    body.Seek(kHeaderLength);
    std::vector<JournalEntry> entries;
    if (WalkFiles(body, layout.fileCount, entries, &restore)) {
        throw FileError(path, "cannot read what was checked of", 0);
    }
    for (std::size_t file = 0; file < files.size(); ++file) {
        const fs::path filePath = folderPath / layout.entries[file].name;
        auto oldLength = static_cast<off_t>(layout.entries[file].oldLength);
        struct stat info {};
        if (::fstat(files[file].Get(), &info) != 0) {
            throw FileError(filePath, "cannot read the length of", errno);
        }
        if (info.st_size != oldLength) {
            NoteFileEvent(FileEvent::kWrite);
            if (::ftruncate(files[file].Get(), oldLength) != 0) {
                throw FileError(filePath, "cannot restore the length of", errno);
            }
        }
        ForceOut(files[file].Get(), filePath);
    }
}

}  // namespace

void JournaledFile::Keep(std::uint64_t offset, std::string_view oldBytes) {
    if (oldBytes.empty()) return;
    if (!runs.empty() && runs.back().offset + runs.back().bytes.size() == offset &&
        runs.back().bytes.size() + oldBytes.size() <= kMaxRunLength) {
        runs.back().bytes.append(oldBytes);
        return;
    }
    runs.push_back({offset, std::string(oldBytes)});
}

std::uint64_t JournalChecksum(std::string_view bytes) {
    return Fnv1a(bytes, kFnvOffset);
}

std::string EncodeJournal(const std::vector<JournaledFile>& files) {
    if (files.size() > kMaxJournaledFiles) throw std::invalid_argument("too many journaled files");
    std::string out(kMagic);
    PutNumber(out, kVersion, 4);
    PutNumber(out, files.size(), 4);
    PutNumber(out, 0, 8);  // the length, once known
    std::set<std::string_view> names;
    for (const JournaledFile& file : files) {
        if (!IsPlainName(file.name) || !names.insert(file.name).second) {
            throw std::invalid_argument("cannot journal the file name " + file.name);
        }
        if (file.oldLength > kMaxJournaledLength) {
            throw std::invalid_argument("cannot journal the length of " + file.name);
        }
        PutNumber(out, file.name.size(), 2);
        out.append(file.name);
        PutNumber(out, file.oldLength, 8);
        PutNumber(out, file.runs.size(), 4);
        for (const JournalRun& run : file.runs) {
            if (!RunFits(run.offset, run.bytes.size(), file.oldLength)) {
                throw std::invalid_argument("a journaled run lies past the old end of " +
                                            file.name);
            }
            PutNumber(out, run.offset, 8);
            PutNumber(out, run.bytes.size(), 4);
            out.append(run.bytes);
        }
    }
    std::string length;
    PutNumber(length, out.size() + kChecksumLength, 8);
    out.replace(kHeaderLength - 8, 8, length);
    PutNumber(out, JournalChecksum(out), 8);
    return out;
}

RollbackJournal::RollbackJournal(fs::path folder) : folder_(std::move(folder)) {
    ++FileCounters().opens;
    fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) throw FileError(folder_, "cannot open the folder", errno);
}

RollbackJournal::~RollbackJournal() {
    Close();
}

RollbackJournal::RollbackJournal(RollbackJournal&& other) noexcept
    : folder_(std::move(other.folder_)),
      fd_(std::exchange(other.fd_, -1)),
      journal_(std::exchange(other.journal_, -1)),
      holding_(std::exchange(other.holding_, false)) {}

RollbackJournal& RollbackJournal::operator=(RollbackJournal&& other) noexcept {
    if (this != &other) {
        Close();
        folder_ = std::move(other.folder_);
        fd_ = std::exchange(other.fd_, -1);
        journal_ = std::exchange(other.journal_, -1);
        holding_ = std::exchange(other.holding_, false);
    }
    return *this;
}

void RollbackJournal::CloseJournal() noexcept {
    if (journal_ >= 0) ::close(std::exchange(journal_, -1));
    holding_ = false;
}

void RollbackJournal::Close() noexcept {
    CloseJournal();
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

void RollbackJournal::Sync() {
    NoteFileEvent(FileEvent::kFolderSync, {fd_});
    if (::fsync(fd_) != 0 && errno != EINVAL) throw FileError(folder_, "cannot save", errno);
}

void RollbackJournal::Remove() {
    CloseJournal();
    NoteFileEvent(FileEvent::kWrite);
    const std::string name(kJournalName);
    if (::unlinkat(fd_, name.c_str(), 0) != 0 && errno != ENOENT) {
        throw FileError(Path(), "cannot remove", errno);
    }
    Sync();
}

void RollbackJournal::Release() {
    if (journal_ < 0 || holding_) return;
    CloseJournal();
    // An empty journal that a power cut brings back holds nothing to undo: its removal need not
    // be forced out.
    NoteFileEvent(FileEvent::kWrite);
    const std::string name(kJournalName);
    if (::unlinkat(fd_, name.c_str(), 0) != 0 && errno != ENOENT) {
        throw FileError(Path(), "cannot remove", errno);
    }
}

void RollbackJournal::Write(const std::vector<JournaledFile>& files) {
    if (holding_) throw FileError(Path(), "cannot create", EEXIST);
    std::string bytes = EncodeJournal(files);
    const std::string name(kJournalName);
    const bool fresh = journal_ < 0;
    if (fresh) {
        ++FileCounters().opens;
        journal_ = ::openat(fd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (journal_ < 0) throw FileError(Path(), "cannot create", errno);
    }
    try {
        WriteAt(journal_, 0, bytes, Path());
        ForceOut(journal_, Path());
        if (fresh) Sync();
    } catch (const FileError&) {
        CloseJournal();
        NoteFileEvent(FileEvent::kWrite);
        ::unlinkat(fd_, name.c_str(), 0);
        throw;
    }
    holding_ = true;
}

void RollbackJournal::Clear() {
    if (journal_ < 0) return;
    NoteFileEvent(FileEvent::kWrite);
    if (::ftruncate(journal_, 0) != 0) throw FileError(Path(), "cannot empty", errno);
    ForceOut(journal_, Path());
    holding_ = false;
}

JournalRecovery RollbackJournal::Recover() {
    const fs::path path = Path();
    const std::string name(kJournalName);
    ++FileCounters().opens;
    Descriptor journal(::openat(fd_, name.c_str(), O_RDONLY | O_CLOEXEC));
    if (journal.Get() < 0) {
        if (errno == ENOENT) return {};
        throw FileError(path, "cannot open", errno);
    }
    struct stat info {};
    if (::fstat(journal.Get(), &info) != 0)
        throw FileError(path, "cannot read the length of", errno);
    if (info.st_size == 0) {
        Remove();
        return {};
    }
    JournalLayout layout;
    std::optional<std::string_view> why = CheckJournal(journal.Get(), path, layout);
    bool anyMissing = false;
    if (!why) why = CheckTargets(fd_, folder_, layout.entries, anyMissing);
    if (why) {
        Remove();
        return {JournalRecovery::Outcome::kDiscarded, std::string(*why)};
    }
    Restore(journal.Get(), path, fd_, folder_, layout);
    if (anyMissing) Sync();
    Remove();
    return {JournalRecovery::Outcome::kUndone, {}};
}

}  // namespace kestrel
