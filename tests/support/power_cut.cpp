/*
 * Keeps a record of what the last syncs forced out of one folder and, at the end, rewrites the
 * folder from it. Start takes the first record and the folder's identity, See renews part of it at
 * each sync, and End chooses between the record and the present state as the cut says. Files are
 * known by device and inode rather than by name, so a renamed file keeps its record.
 */
#include "support/power_cut.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace kestrel::testing {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), "the power-cut model " + what);
}

struct stat StatOf(FileEventTarget target) {
    struct stat info {};
    const int done = target.fd >= 0 ? ::fstat(target.fd, &info) : ::stat(target.path, &info);
    if (done != 0) Fail("cannot look at what a sync forces out");
    return info;
}

// Every byte the file open as fd holds now.
std::string BytesOf(int fd) {
    // The offset is passed to each read, so the descriptor's own position does not matter and a
    // held file can be read again from its start at every sync.
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Fail("cannot read a file");
        if (got == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

PowerCutModel::PowerCutModel(fs::path folder, PowerCut cut)
    : folder_(std::move(folder)), cut_(cut) {}

std::map<std::string, PowerCutModel::FileId> PowerCutModel::Entries() const {
    std::map<std::string, FileId> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0) Fail("cannot look at a file");
        if (S_ISREG(info.st_mode))
            entries[entry.path().filename().string()] = {info.st_dev, info.st_ino};
    }
    return entries;
}

// While the descriptor is open the system cannot give the inode number to a new file, so an id in
// held_ keeps meaning one file.
PowerCutModel::HeldFile& PowerCutModel::Hold(FileId id, const fs::path& path) {
    HeldFile& file = held_[id];
    if (file.fd < 0) {
        file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file.fd < 0) Fail("cannot open " + path.string());
    }
    return file;
}

void PowerCutModel::Start() {
    const struct stat folder = StatOf({-1, folder_.c_str()});
    folderId_ = {folder.st_dev, folder.st_ino};
    syncedEntries_ = Entries();
    for (const auto& [name, id] : syncedEntries_) {
        HeldFile& file = Hold(id, folder_ / name);
        file.synced = BytesOf(file.fd);
    }
}

void PowerCutModel::See(FileEvent event, FileEventTarget target) {
    if (event == FileEvent::kWrite) return;
    const struct stat info = StatOf(target);
    const FileId id{info.st_dev, info.st_ino};
    if (event == FileEvent::kSync) {
        // Opened anew through the descriptor, so that a file written without reading is read.
        HeldFile& file = Hold(id, "/proc/self/fd/" + std::to_string(target.fd));
        file.synced = BytesOf(file.fd);
        return;
    }
    if (id != folderId_) return;
    syncedEntries_ = Entries();
    // Opened while the names still lead to the files; no bytes count as synced by this, so a file
    // new here comes out empty when unsynced writes are lost.
    for (const auto& [name, entry] : syncedEntries_)
        Hold(entry, folder_ / name);
}

void PowerCutModel::End() {
    const std::map<std::string, FileId> entries =
        cut_.keepsUnsyncedNames ? Entries() : syncedEntries_;
    // Gathered in full before the removal below, since files not yet held are still opened by
    // name. For a new file holding "x" whose folder was synced but not the file itself,
    // LosingWrites leaves it empty and LosingEntries leaves "x".
    std::map<std::string, std::string> left;
    for (const auto& [name, id] : entries) {
        auto file = held_.find(id);
        if (cut_.keepsUnsyncedWrites) {
            left[name] = file != held_.end() ? BytesOf(file->second.fd)
                                             : BytesOf(Hold(id, folder_ / name).fd);
        } else if (file != held_.end() && file->second.synced) {
            left[name] = *file->second.synced;
        } else {
            left[name] = "";
        }
    }
    for (const auto& [name, id] : Entries())
        fs::remove(folder_ / name);
    for (const auto& [name, bytes] : left) {
        std::ofstream out(folder_ / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) Fail("cannot write " + name);
    }
}

}  // namespace kestrel::testing
