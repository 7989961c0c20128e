#include "platform/journal.hpp"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/file_error.hpp"
#include "platform/file_io.hpp"
#include "platform/io_counters.hpp"

namespace kestrel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "KESTRELJ";
constexpr std::uint64_t kVersion = 2;
constexpr std::uint64_t kHeaderLength = 24;         // magic, version, number of files, length
constexpr std::uint64_t kChecksumLength = 8;        // ends the journal, and starts each piece
constexpr std::uint64_t kAfterNameLength = 20;      // a file's old and new length, its stretches
constexpr std::uint64_t kStretchHeaderLength = 16;  // a stretch's offset and length
constexpr std::uint64_t kSectorLength = 512;
constexpr std::size_t kMaxNameLength = 255;
constexpr std::uint64_t kReadSize = 64 * 1024;  // the most of a journal or file held in memory
constexpr int kMaxSetAside = 1000;              // journals set aside kept in one folder

// Why a journal was not applied.
constexpr std::string_view kNotAJournal = "it is not a journal of this program";
constexpr std::string_view kOtherVersion = "it is of another version of this program";
constexpr std::string_view kCutShort = "it is cut short";
constexpr std::string_view kWrongLength = "its length does not match";
constexpr std::string_view kBadChecksum = "its checksum does not match";
constexpr std::string_view kDamaged = "its contents do not add up";
constexpr std::string_view kOutsideFolder = "it names a file outside its folder";
constexpr std::string_view kNotTheLogbooks = "it names a file that is not one of the logbook's";
constexpr std::string_view kImpossibleLength = "it gives an impossible length";
constexpr std::string_view kNamedTwice = "it names a file twice";

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash) {
    for (char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= kFnvPrime;
    }
    return hash;
}

// Fnv1a of each of pieces from its hash, four at a time with their bytes taken in step, so that
// one piece's multiplications need not wait on those before: the same checksums, made faster.
// A piece done gives its place to the next, whatever the lengths.
void Fnv1aOfEach(std::span<const std::string_view> pieces, std::span<std::uint64_t> hashes) {
    struct Lane {
        std::size_t piece = 0;
        std::string_view left;
        std::uint64_t hash = 0;
    };
    std::array<Lane, 4> lanes;
    std::size_t next = 0;
    auto begin = [&](Lane& lane) {
        if (next == pieces.size()) return false;
        lane = {next, pieces[next], hashes[next]};
        ++next;
        return true;
    };
    std::size_t started = 0;
    while (started < lanes.size() && begin(lanes[started]))
        ++started;
    bool full = started == lanes.size();
    while (full) {
        std::size_t common = lanes[0].left.size();
        for (const Lane& lane : lanes)
            common = std::min(common, lane.left.size());
        std::uint64_t a = lanes[0].hash, b = lanes[1].hash, c = lanes[2].hash, d = lanes[3].hash;
        for (std::size_t at = 0; at < common; ++at) {
            a = (a ^ static_cast<unsigned char>(lanes[0].left[at])) * kFnvPrime;
            b = (b ^ static_cast<unsigned char>(lanes[1].left[at])) * kFnvPrime;
            c = (c ^ static_cast<unsigned char>(lanes[2].left[at])) * kFnvPrime;
            d = (d ^ static_cast<unsigned char>(lanes[3].left[at])) * kFnvPrime;
        }
        lanes[0].hash = a;
        lanes[1].hash = b;
        lanes[2].hash = c;
        lanes[3].hash = d;
        for (Lane& lane : lanes) {
            lane.left.remove_prefix(common);
            if (!lane.left.empty()) continue;
            hashes[lane.piece] = lane.hash;
            if (!begin(lane)) full = false;
        }
    }
    for (std::size_t i = 0; i < started; ++i)
        if (!lanes[i].left.empty()) hashes[lanes[i].piece] = Fnv1a(lanes[i].left, lanes[i].hash);
}

void PutNumber(std::string& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// value over the width bytes of out at at.
void SetNumber(std::string& out, std::size_t at, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A name the journal may restore: one file of its own folder, never the journal itself.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength && name != "." && name != kJournalName &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

const CoveredFile* CoverageOf(JournalCoverage covered, std::string_view name) {
    for (const CoveredFile& file : covered) {
        if (SameName(file.name, name)) return &file;
    }
    return nullptr;
}

std::uint64_t BoundOf(const CoveredFile& file) {
    return file.mostBytes != 0 ? file.mostBytes : file.recordLength * kMaxJournaledRecords;
}

// Where the piece of a stretch ending at end that starts at offset ends: at the next record
// boundary, multiple of kSectorLength or the old length, whichever comes first.
std::uint64_t PieceEnd(std::uint64_t offset, std::uint64_t end, std::uint64_t recordLength,
                       std::uint64_t oldLength) {
    std::uint64_t to = std::min(end, (offset / recordLength + 1) * recordLength);
    to = std::min(to, (offset / kSectorLength + 1) * kSectorLength);
    if (offset < oldLength) to = std::min(to, oldLength);
    return to;
}

// A file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Descriptor() { Close(); }
    int Get() const { return fd_; }

private:
    void Close() noexcept {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

    int fd_;
};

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
        if (position_ < bufferStart_ || position_ >= bufferStart_ + buffer_.size()) {
            bufferStart_ = position_;
            ReadAt(fd_, position_, static_cast<std::size_t>(std::min(kReadSize, Left())), buffer_,
                   AtEnd::kFail, path_);
        }
        std::size_t at = static_cast<std::size_t>(position_ - bufferStart_);
        std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>({count, buffer_.size() - at, Left()}));
        position_ += length;
        return std::string_view(buffer_).substr(at, length);
    }

    // The next count bytes into text; count is at most what is left.
    void Text(std::uint64_t count, std::string& text) {
        text.clear();
        while (text.size() < count && Left() > 0) {
            text.append(Next(count - text.size()));
        }
    }

    // The next width bytes as a little-endian number; width is at most what is left.
    std::uint64_t Number(int width) {
        Text(static_cast<std::uint64_t>(width), number_);
        std::uint64_t value = 0;
        for (std::size_t i = number_.size(); i-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>(number_[i]);
        }
        return value;
    }

private:
    int fd_;
    const fs::path& path_;
    std::uint64_t end_;
    std::uint64_t position_ = 0;
    std::uint64_t bufferStart_ = 0;
    std::string buffer_;
    std::string number_;
};

// A file the journal names.
struct JournalEntry {
    std::string name;
    std::uint64_t oldLength = 0;
    std::uint64_t newLength = 0;
    std::size_t recordLength = 0;
};

// A piece of the file of index, from offset to end: the checksum of its new bytes, and its old
// bytes when it lies inside the old length (otherwise nullptr).
using PieceVisit = std::function<void(std::size_t file, std::uint64_t offset, std::uint64_t end,
                                      std::uint64_t checksum, const std::string* oldBytes)>;

// Walks the files of a journal's body, from after its header to before its checksum, and gives
// what is wrong with them, if anything. Every length is weighed against the bytes left and the
// bound of its file before it is taken, so a journal made up by hand cannot make it take more
// than there is. Without a visit routine the pieces are passed over.
std::optional<std::string_view> WalkFiles(JournalReader& body, std::uint64_t fileCount,
                                          JournalCoverage covered,
                                          std::vector<JournalEntry>& entries,
                                          const PieceVisit* visit) {
    entries.clear();
    if (fileCount == 0 || fileCount > covered.size()) return kDamaged;
    std::string oldBytes;
    for (std::size_t file = 0; file < fileCount; ++file) {
        if (body.Left() < 2) return kDamaged;
        std::uint64_t nameLength = body.Number(2);
        if (body.Left() < nameLength + kAfterNameLength) return kDamaged;
        JournalEntry entry;
        body.Text(nameLength, entry.name);
        entry.oldLength = body.Number(8);
        entry.newLength = body.Number(8);
        std::uint64_t stretches = body.Number(4);
        if (!IsPlainName(entry.name)) return kOutsideFolder;
        const CoveredFile* coverage = CoverageOf(covered, entry.name);
        if (coverage == nullptr) return kNotTheLogbooks;
        for (const JournalEntry& earlier : entries) {
            if (SameName(earlier.name, entry.name)) return kNamedTwice;
        }
        entry.recordLength = coverage->recordLength;
        const std::uint64_t bound = BoundOf(*coverage);
        if (entry.newLength > bound || entry.oldLength > entry.newLength) return kImpossibleLength;
        std::uint64_t end = 0;
        for (std::uint64_t stretch = 0; stretch < stretches; ++stretch) {
            if (body.Left() < kStretchHeaderLength) return kDamaged;
            std::uint64_t offset = body.Number(8);
            std::uint64_t length = body.Number(8);
            if (offset < end || length == 0 || length > bound || offset > bound - length) {
                return kImpossibleLength;
            }
            end = offset + length;
            for (std::uint64_t at = offset; at < end;) {
                const std::uint64_t to = PieceEnd(at, end, entry.recordLength, entry.oldLength);
                const std::uint64_t old = at < entry.oldLength ? to - at : 0;
                if (body.Left() < kChecksumLength + old) return kDamaged;
                std::uint64_t checksum = body.Number(8);
                if (visit == nullptr) {
                    body.Skip(old);
                } else {
                    body.Text(old, oldBytes);
                    (*visit)(file, at, to, checksum, at < entry.oldLength ? &oldBytes : nullptr);
                }
                at = to;
            }
        }
        if (entry.newLength != std::max(entry.oldLength, end)) return kImpossibleLength;
        entries.push_back(std::move(entry));
    }
    if (body.Left() != 0) return kDamaged;
    return std::nullopt;
}

// Why a journal is not applied, and whether it is removed or set aside.
struct Refusal {
    std::string why;
    bool setAside = false;
};

// What a journal that checks out holds.
struct JournalLayout {
    std::uint64_t fileCount = 0;
    std::uint64_t end = 0;  // where its checksum begins
    std::vector<JournalEntry> entries;
};

// Checks the journal open as fd, size bytes long: its header, its own length against the
// file's, its checksum, its version and then its contents. Gives what is wrong, if anything.
std::optional<Refusal> CheckJournal(int fd, const fs::path& path, std::uint64_t size,
                                    JournalCoverage covered, JournalLayout& layout) {
    JournalReader reader(fd, path, std::min(size, kMaxJournalLength));
    std::string magic;
    reader.Text(std::min<std::uint64_t>(size, kMagic.size()), magic);
    if (magic != kMagic.substr(0, magic.size())) return Refusal{std::string(kNotAJournal)};
    if (size < kHeaderLength + kChecksumLength) return Refusal{std::string(kCutShort)};
    if (size > kMaxJournalLength) return Refusal{std::string(kImpossibleLength)};
    const std::uint64_t version = reader.Number(4);
    layout.fileCount = reader.Number(4);
    std::uint64_t length = reader.Number(8);
    if (length > size) return Refusal{std::string(kCutShort)};
    if (length != size) return Refusal{std::string(kWrongLength)};
    layout.end = size - kChecksumLength;

    reader.Seek(0);
    std::uint64_t checksum = kFnvOffset;
    while (reader.Position() < layout.end) {
        checksum = Fnv1a(reader.Next(layout.end - reader.Position()), checksum);
    }
    if (reader.Number(8) != checksum) return Refusal{std::string(kBadChecksum)};
    // Whole, but not of this version: what it holds cannot be read here, nor thrown away.
    if (version != kVersion) return Refusal{std::string(kOtherVersion), true};

    JournalReader body(fd, path, layout.end);
    body.Seek(kHeaderLength);
    if (auto why = WalkFiles(body, layout.fileCount, covered, layout.entries, nullptr)) {
        return Refusal{std::string(*why)};
    }
    return std::nullopt;
}

// A file a journal names, as the folder holds it: opened for reading without following a
// link, or missing.
struct Target {
    Descriptor fd;
    bool missing = false;
    std::uint64_t length = 0;
};

// The file of entry in folder, or why it is none the journal may be applied to.
std::optional<std::string> OpenTarget(int folder, const fs::path& path, const JournalEntry& entry,
                                      Target& target) {
    struct stat info {};
    if (::fstatat(folder, entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) throw FileError(path, "cannot look at", errno);
        target.missing = true;
        return std::nullopt;
    }
    if (S_ISLNK(info.st_mode)) return entry.name + " is a link, not a plain file";
    if (!S_ISREG(info.st_mode)) return entry.name + " is not a plain file";
    ++FileCounters().opens;
    Descriptor fd(
        ::openat(folder, entry.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) throw FileError(path, "cannot open", errno);
    if (::fstat(fd.Get(), &info) != 0) throw FileError(path, "cannot read the length of", errno);
    if (!S_ISREG(info.st_mode)) return entry.name + " is not a plain file";
    target = Target{std::move(fd), false, static_cast<std::uint64_t>(info.st_size)};
    return std::nullopt;
}

// The bytes of a file from offset to end, end at most its length, a block at a time.
class FileWindow {
public:
    FileWindow(int fd, const fs::path& path, std::uint64_t length)
        : fd_(fd), path_(path), length_(length) {}

    std::string_view Bytes(std::uint64_t offset, std::uint64_t end) {
        if (offset < start_ || end > start_ + buffer_.size()) {
            start_ = offset;
            ReadAt(fd_, offset, static_cast<std::size_t>(std::min(kReadSize, length_ - offset)),
                   buffer_, AtEnd::kFail, path_);
        }
        return std::string_view(buffer_).substr(static_cast<std::size_t>(offset - start_),
                                                static_cast<std::size_t>(end - offset));
    }

private:
    int fd_;
    const fs::path& path_;
    std::uint64_t length_;
    std::uint64_t start_ = 0;
    std::string buffer_;
};

// How the files of a journal that checks out stand to its change.
struct Standing {
    std::optional<std::string> foreign;  // why they are not the files it was written for
    bool whole = true;                   // each holds the change whole
};

// Weighs every file the journal names against its change: a length from the old to the new,
// and every piece it lies over holding the old bytes or the new ones. Past the old length a
// piece may also be NULs (a power cut can leave a file's new length on disk before its
// bytes) or missing or cut short by the file's end (not yet written); that part goes when the
// change is undone.
Standing WeighFiles(int journal, const fs::path& path, const JournalLayout& layout,
                    JournalCoverage covered, const fs::path& folderPath,
                    const std::vector<Target>& targets) {
    Standing standing;
    for (std::size_t file = 0; file < targets.size() && !standing.foreign; ++file) {
        const JournalEntry& entry = layout.entries[file];
        const Target& target = targets[file];
        if (target.missing) {
            standing.whole = false;
            if (entry.oldLength != 0) standing.foreign = entry.name + " is missing";
        } else if (target.length < entry.oldLength) {
            standing.foreign = entry.name + " is shorter than before the change";
        } else if (target.length > entry.newLength) {
            standing.foreign = entry.name + " is longer than the change makes it";
        } else if (target.length != entry.newLength) {
            standing.whole = false;
        }
    }
    if (standing.foreign) return standing;
    std::vector<fs::path> paths;
    std::vector<FileWindow> windows;
    paths.reserve(targets.size());
    for (std::size_t file = 0; file < targets.size(); ++file) {
        paths.push_back(folderPath / layout.entries[file].name);
        windows.emplace_back(targets[file].fd.Get(), paths.back(), targets[file].length);
    }
    PieceVisit weigh = [&](std::size_t file, std::uint64_t offset, std::uint64_t end,
                           std::uint64_t checksum, const std::string* oldBytes) {
        if (standing.foreign) return;
        if (targets[file].missing || end > targets[file].length) {
            standing.whole = false;
            return;
        }
        std::string_view bytes = windows[file].Bytes(offset, end);
        const bool isNew = JournalChecksum(bytes) == checksum;
        const bool isOld = oldBytes != nullptr
                               ? bytes == *oldBytes
                               : bytes.find_first_not_of('\0') == std::string_view::npos;
        if (!isNew && !isOld) {
            standing.foreign = layout.entries[file].name + " holds bytes the change never wrote";
        }
        standing.whole = standing.whole && isNew;
    };
    JournalReader body(journal, path, layout.end);
    body.Seek(kHeaderLength);
    std::vector<JournalEntry> entries;
    if (WalkFiles(body, layout.fileCount, covered, entries, &weigh)) {
        throw FileError(path, "cannot read what was checked of", 0);
    }
    return standing;
}

// Puts back the old bytes and lengths of a journal that checked out, and forces every file
// out. The files are opened without following links; a missing one (empty before the change)
// is made anew, and anyMissing tells so.
void Restore(int journal, const fs::path& path, int folder, const fs::path& folderPath,
             const JournalLayout& layout, JournalCoverage covered, bool& anyMissing) {
    std::vector<Descriptor> files;
    std::vector<fs::path> paths;
    for (const JournalEntry& entry : layout.entries) {
        paths.push_back(folderPath / entry.name);
        ++FileCounters().opens;
        int fd = ::openat(folder, entry.name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            anyMissing = true;
            fd = ::openat(folder, entry.name.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        }
        files.emplace_back(fd);
        if (fd < 0) throw FileError(paths.back(), "cannot open", errno);
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            throw FileError(paths.back(), "cannot read the length of", errno);
        if (!S_ISREG(info.st_mode)) throw FileError(paths.back(), "cannot restore", EINVAL);
    }
    // The old bytes, gathered into runs; bytes the file still holds need not be written again,
    // so an operation that failed at its first write is undone without a write, and a full disk
    // cannot stand in the way.
    std::string run;
    std::uint64_t runStart = 0;
    std::size_t runFile = 0;
    std::string held;
    auto putBack = [&] {
        if (run.empty()) return;
        const int fd = files[runFile].Get();
        if (ReadAt(fd, runStart, run.size(), held, AtEnd::kShort, paths[runFile]) != run) {
            WriteAt(fd, runStart, run, paths[runFile]);
        }
        run.clear();
    };
    PieceVisit restore = [&](std::size_t file, std::uint64_t offset, std::uint64_t, std::uint64_t,
                             const std::string* oldBytes) {
        if (oldBytes == nullptr) return;
        if (file != runFile || offset != runStart + run.size() || run.size() >= kReadSize) {
            putBack();
            runFile = file;
            runStart = offset;
        }
        run += *oldBytes;
    };
    JournalReader body(journal, path, layout.end);
    body.Seek(kHeaderLength);
    std::vector<JournalEntry> entries;
    if (WalkFiles(body, layout.fileCount, covered, entries, &restore)) {
        throw FileError(path, "cannot read what was checked of", 0);
    }
    putBack();
    for (std::size_t file = 0; file < files.size(); ++file) {
        auto oldLength = static_cast<off_t>(layout.entries[file].oldLength);
        struct stat info {};
        if (::fstat(files[file].Get(), &info) != 0) {
            throw FileError(paths[file], "cannot read the length of", errno);
        }
        if (info.st_size != oldLength) {
            NoteFileEvent(FileEvent::kWrite);
            if (::ftruncate(files[file].Get(), oldLength) != 0) {
                throw FileError(paths[file], "cannot restore the length of", errno);
            }
        }
        ForceOut(files[file].Get(), paths[file]);
    }
}

}  // namespace

JournaledFile::JournaledFile(std::string name, std::uint64_t oldLength, std::size_t recordLength)
    : name_(std::move(name)),
      oldLength_(oldLength),
      newLength_(oldLength),
      recordLength_(recordLength) {
    if (recordLength_ == 0) throw std::invalid_argument("records of no length in " + name_);
}

void JournaledFile::Change(std::uint64_t offset, std::string_view oldBytes,
                           std::string_view newBytes) {
    const std::uint64_t end = offset + newBytes.size();
    const std::uint64_t inside = offset < oldLength_ ? std::min(end, oldLength_) - offset : 0;
    const std::uint64_t last =
        stretches_.empty() ? 0 : stretches_.back().offset + stretches_.back().length;
    if (newBytes.empty() || offset < last || oldBytes.size() != inside) {
        throw std::invalid_argument("a change of " + name_ + " that does not fit");
    }
    if (stretches_.empty() || offset != last) stretches_.push_back({offset, 0, {}, {}});
    Stretch& stretch = stretches_.back();
    // Each piece's checksum is put down as its bytes come, so that a piece the last change ended
    // inside goes on with this one's: the journal is the same however the changes are cut.
    auto oldOf = [&](std::uint64_t at, std::uint64_t to) {
        if (at < oldLength_)
            stretch.pieces.append(oldBytes.substr(static_cast<std::size_t>(at - offset),
                                                  static_cast<std::size_t>(to - at)));
    };
    auto newOf = [&](std::uint64_t at, std::uint64_t to) {
        return newBytes.substr(static_cast<std::size_t>(at - offset),
                               static_cast<std::size_t>(to - at));
    };
    std::uint64_t at = offset;
    if (stretch.open) {
        OpenPiece& piece = *stretch.open;
        const std::uint64_t to = std::min(end, piece.end);
        oldOf(at, to);
        piece.checksum = Fnv1a(newOf(at, to), piece.checksum);
        SetNumber(stretch.pieces, piece.at, piece.checksum, 8);
        if (to == piece.end) stretch.open.reset();
        at = to;
    }
    std::vector<std::string_view> pieces;
    std::vector<std::size_t> checksumsAt;
    for (; at < end;) {
        const std::uint64_t whole = PieceEnd(at, UINT64_MAX, recordLength_, oldLength_);
        const std::uint64_t to = std::min(end, whole);
        checksumsAt.push_back(stretch.pieces.size());
        PutNumber(stretch.pieces, 0, 8);
        oldOf(at, to);
        pieces.push_back(newOf(at, to));
        if (to < whole) stretch.open = OpenPiece{checksumsAt.back(), whole, 0};
        at = to;
    }
    std::vector<std::uint64_t> checksums(pieces.size(), kFnvOffset);
    Fnv1aOfEach(pieces, checksums);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        SetNumber(stretch.pieces, checksumsAt[i], checksums[i], 8);
    if (stretch.open && !pieces.empty() && stretch.open->at == checksumsAt.back())
        stretch.open->checksum = checksums.back();
    stretch.length += newBytes.size();
    newLength_ = std::max(newLength_, end);
}

std::uint64_t JournalChecksum(std::string_view bytes) {
    return Fnv1a(bytes, kFnvOffset);
}

namespace {

// What a journal of files would name wrongly: a name that is not a plain file name of the
// folder, or one named twice.
std::optional<std::string> RefusedName(const std::vector<JournaledFile>& files) {
    for (auto file = files.begin(); file != files.end(); ++file) {
        if (!IsPlainName(file->Name()) ||
            std::any_of(files.begin(), file, [&](const JournaledFile& earlier) {
                return SameName(earlier.Name(), file->Name());
            })) {
            return file->Name();
        }
    }
    return std::nullopt;
}

}  // namespace

void PutJournal(const std::vector<JournaledFile>& files,
                const std::function<void(std::string_view part)>& put) {
    if (const std::optional<std::string> name = RefusedName(files))
        throw std::invalid_argument("cannot journal the file name " + *name);
    std::uint64_t length = kHeaderLength + kChecksumLength;
    for (const JournaledFile& file : files) {
        length += 2 + file.name_.size() + kAfterNameLength;
        for (const JournaledFile::Stretch& stretch : file.stretches_)
            length += kStretchHeaderLength + stretch.pieces.size();
    }
    std::uint64_t checksum = kFnvOffset;
    auto take = [&](std::string_view part) {
        checksum = Fnv1a(part, checksum);
        put(part);
    };
    std::string head(kMagic);
    PutNumber(head, kVersion, 4);
    PutNumber(head, files.size(), 4);
    PutNumber(head, length, 8);
    take(head);
    for (const JournaledFile& file : files) {
        head.clear();
        PutNumber(head, file.name_.size(), 2);
        head.append(file.name_);
        PutNumber(head, file.oldLength_, 8);
        PutNumber(head, file.newLength_, 8);
        PutNumber(head, file.stretches_.size(), 4);
        take(head);
        for (const JournaledFile::Stretch& stretch : file.stretches_) {
            head.clear();
            PutNumber(head, stretch.offset, 8);
            PutNumber(head, stretch.length, 8);
            take(head);
            take(stretch.pieces);
        }
    }
    head.clear();
    PutNumber(head, checksum, 8);
    put(head);
}

std::string EncodeJournal(const std::vector<JournaledFile>& files) {
    std::string out;
    PutJournal(files, [&out](std::string_view part) { out.append(part); });
    return out;
}

RollbackJournal::RollbackJournal(fs::path folder, JournalCoverage covered)
    : folder_(std::move(folder)), covered_(covered) {
    if (covered_.empty()) throw std::invalid_argument("a journal that covers no file");
    ++FileCounters().opens;
    fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) throw FileError(folder_, "cannot open the folder", errno);
}

RollbackJournal::~RollbackJournal() {
    Close();
}

RollbackJournal::RollbackJournal(RollbackJournal&& other) noexcept
    : folder_(std::move(other.folder_)),
      covered_(other.covered_),
      fd_(std::exchange(other.fd_, -1)),
      commitLock_(std::move(other.commitLock_)),
      journal_(std::exchange(other.journal_, -1)),
      holding_(std::exchange(other.holding_, false)) {}

RollbackJournal& RollbackJournal::operator=(RollbackJournal&& other) noexcept {
    if (this != &other) {
        Close();
        folder_ = std::move(other.folder_);
        covered_ = other.covered_;
        fd_ = std::exchange(other.fd_, -1);
        commitLock_ = std::move(other.commitLock_);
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

std::string RollbackJournal::SetAside() {
    CloseJournal();
    const std::string name(kJournalName);
    const std::string first = name + std::string(kSetAsideSuffix);
    for (int number = 1; number <= kMaxSetAside; ++number) {
        std::string aside = number == 1 ? first : first + "." + std::to_string(number);
        struct stat info {};
        if (::fstatat(fd_, aside.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (errno != ENOENT) throw FileError(folder_ / aside, "cannot look at", errno);
        NoteFileEvent(FileEvent::kWrite);
        if (::renameat(fd_, name.c_str(), fd_, aside.c_str()) != 0) {
            throw FileError(Path(), "cannot set aside", errno);
        }
        Sync();
        return aside;
    }
    throw FileError(folder_ / first, "cannot set aside another journal beside", EEXIST);
}

void RollbackJournal::Release() {
    if (journal_ < 0 || holding_) return;
    CloseJournal();
    // A journal that a power cut brings back holds nothing to undo, being empty or of a change
    // the files hold whole: its removal need not be forced out.
    NoteFileEvent(FileEvent::kWrite);
    const std::string name(kJournalName);
    if (::unlinkat(fd_, name.c_str(), 0) != 0 && errno != ENOENT) {
        throw FileError(Path(), "cannot remove", errno);
    }
}

void RollbackJournal::Write(const std::vector<JournaledFile>& files) {
    if (holding_) throw FileError(Path(), "cannot create", EEXIST);
    for (const JournaledFile& file : files) {
        const CoveredFile* coverage = CoverageOf(covered_, file.Name());
        if (coverage == nullptr || coverage->recordLength != file.RecordLength()) {
            throw std::invalid_argument("the journal does not cover " + file.Name());
        }
        if (file.NewLength() > BoundOf(*coverage)) {
            throw FileError(folder_ / file.Name(), "cannot journal a change this long of", EFBIG);
        }
    }
    if (const std::optional<std::string> refused = RefusedName(files))
        throw std::invalid_argument("cannot journal the file name " + *refused);
    const std::string name(kJournalName);
    // Readers of the folder see its files before the operation or after it.
    if (!commitLock_) commitLock_.emplace(fd_, folder_);
    commitLock_->TakeExclusive();
    const bool fresh = journal_ < 0;
    if (fresh) {
        ++FileCounters().opens;
        journal_ = ::openat(fd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (journal_ < 0) {
            commitLock_->Release();
            throw FileError(Path(), "cannot create", errno);
        }
    }
    try {
        // Written as it is put together, the pieces from where they are held: a large journal
        // is not held twice. Small parts are gathered into writes of kReadSize.
        std::uint64_t at = 0;
        std::string gathered;
        auto write = [&](std::string_view bytes) {
            WriteAt(journal_, at, bytes, Path());
            at += bytes.size();
        };
        PutJournal(files, [&](std::string_view part) {
            if (gathered.size() + part.size() > kReadSize) {
                write(gathered);
                gathered.clear();
            }
            if (part.size() > kReadSize)
                write(part);
            else
                gathered.append(part);
        });
        write(gathered);
        ForceOut(journal_, Path());
        if (fresh) Sync();
    } catch (const FileError&) {
        CloseJournal();
        NoteFileEvent(FileEvent::kWrite);
        ::unlinkat(fd_, name.c_str(), 0);
        commitLock_->Release();
        throw;
    }
    holding_ = true;
}

void RollbackJournal::Clear() {
    if (journal_ < 0) return;
    NoteFileEvent(FileEvent::kWrite);
    // Not forced out: the files are, so a journal that a power cut brings back finds them
    // holding the whole change and keeps it; the next Write forces out what replaces it.
    if (::ftruncate(journal_, 0) != 0) throw FileError(Path(), "cannot empty", errno);
    holding_ = false;
    commitLock_->Release();
}

JournalRecovery RollbackJournal::Recover() {
    // A reader of the folder waits while a journal holds an operation, so the commit lock is
    // needed only by an operation's own recovery, which already holds it, and ends with it.
    struct Done {
        std::optional<CommitLock>& lock;
        ~Done() {
            if (lock) lock->Release();
        }
    } done{commitLock_};
    using Outcome = JournalRecovery::Outcome;
    const bool own = holding_;
    const fs::path path = Path();
    const std::string name(kJournalName);
    ++FileCounters().opens;
    Descriptor journal(::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (journal.Get() < 0) {
        if (errno == ENOENT) return {};
        if (errno != ELOOP) throw FileError(path, "cannot open", errno);
        Remove();
        return {Outcome::kDiscarded, std::string(kNotAJournal), {}};
    }
    struct stat info {};
    if (::fstat(journal.Get(), &info) != 0)
        throw FileError(path, "cannot read the length of", errno);
    if (!S_ISREG(info.st_mode)) {
        Remove();
        return {Outcome::kDiscarded, std::string(kNotAJournal), {}};
    }
    if (info.st_size == 0) {
        Remove();
        return {};
    }
    JournalLayout layout;
    if (std::optional<Refusal> refused = CheckJournal(
            journal.Get(), path, static_cast<std::uint64_t>(info.st_size), covered_, layout)) {
        if (refused->setAside) return {Outcome::kOtherVersion, refused->why, SetAside()};
        Remove();
        return {Outcome::kDiscarded, refused->why, {}};
    }
    if (!own) {
        std::vector<Target> targets(layout.entries.size());
        std::optional<std::string> foreign;
        for (std::size_t file = 0; file < targets.size() && !foreign; ++file) {
            foreign = OpenTarget(fd_, folder_ / layout.entries[file].name, layout.entries[file],
                                 targets[file]);
        }
        Standing standing;
        if (!foreign) {
            standing = WeighFiles(journal.Get(), path, layout, covered_, folder_, targets);
            foreign = standing.foreign;
        }
        if (foreign) return {Outcome::kSetAside, *foreign, SetAside()};
        if (standing.whole) {
            for (std::size_t file = 0; file < targets.size(); ++file) {
                ForceOut(targets[file].fd.Get(), folder_ / layout.entries[file].name);
            }
            Remove();
            return {Outcome::kKept, {}, {}};
        }
    }
    bool anyMissing = false;
    Restore(journal.Get(), path, fd_, folder_, layout, covered_, anyMissing);
    if (anyMissing) Sync();
    Remove();
    return {Outcome::kUndone, {}, {}};
}

}  // namespace kestrel
