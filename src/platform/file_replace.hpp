#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_error.hpp"

namespace kestrel {

// What ReplaceFile leaves once the new file has taken the old one's place. When the folder
// could not be forced out after the rename, folderFailure says why: the new file is the file
// from now on, but a power cut may yet bring back the old one.
struct Replaced {
    std::string fileName;
    std::optional<FileError> folderFailure;

    bool Durable() const { return !folderFailure; }
    // For the operator, when not Durable: the file is saved, may not survive a power cut, why.
    std::string Notice() const;
};

// Replaces the file at path with bytes as a whole, so that a power cut or a kill at any moment
// leaves either the old file or the new one, never a mix: the new bytes go to a file beside it
// (ReplacementPath), are forced out to stable storage and renamed over the old file, whose
// permissions they take; then the folder is forced out too. The file is created when missing;
// a link to a file has the file it names replaced, the link kept. Failures up to the rename
// raise FileError, the old file left as it was and what was written beside it removed; a
// failure to force the folder out comes back in Replaced. SIGTERM, SIGHUP, SIGINT and SIGQUIT
// wait until it is done.
[[nodiscard]] Replaced ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// What a producer given to ReplaceFileWith hands the new file's bytes to, piece by piece.
using ReplacementSink = std::function<void(std::string_view)>;
using ReplacementProducer = std::function<void(const ReplacementSink&)>;

// ReplaceFile with the new bytes made while they are written, so that they need not be held
// whole: produce hands them to the sink in pieces. A failed write is raised as ReplaceFile's once
// produce returns; when produce throws, the old file is left as it was and its exception goes on.
// The signals wait for produce too.
[[nodiscard]] Replaced ReplaceFileWith(const std::filesystem::path& path,
                                       const ReplacementProducer& produce);

// Where ReplaceFile writes the new bytes before the rename: the name with ".kestrel-new" after
// it, which no program of the suite (all of them use DOS names of 8 and 3) takes for a file of
// its own.
std::filesystem::path ReplacementPath(const std::filesystem::path& path);

// The files of a logbook folder that Kestrel replaces whole: the set-up file, the key files, the
// rebuild request and the contact file of a new logbook.
inline constexpr std::array<std::string_view, 5> kReplacedWhole = {
    "KWOWNER.DAT", "HCONTACT.KEY", "Hmcounty.KEY", "kestrel-rebuild", "HCONTACT.DAT"};

// Removes from folder what a replacement of one of kReplacedWhole that never happened left beside
// it (its ReplacementPath, the name matched without regard to case): a file, or a link, never
// what a link names. What cannot be removed (a read-only folder) is left; nothing is forced out,
// since a leftover that a power cut brings back is removed by the next start in turn. Gives how
// many were removed.
int RemoveReplacementLeftovers(const std::filesystem::path& folder);

// Renames the file at path to a name beside it that says it was set aside and that no program of
// the suite takes for its own: the name with ".kestrel-set-aside" after it, or with "-2", "-3", ...
// after that when taken, so nothing set aside before is overwritten. Then forces the folder out.
// Gives the new path; failures raise FileError, the file left where it was.
std::filesystem::path SetFileAside(const std::filesystem::path& path);

// Forces the entries of a folder (files created, renamed or removed) out to stable storage.
void SyncDirectory(const std::filesystem::path& directory);

}  // namespace kestrel
