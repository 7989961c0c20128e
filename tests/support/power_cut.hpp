#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "support/fault_injection.hpp"

// A cut in the power, as a test models it: what a program wrote to a file after its last sync
// of that file may be lost, and so may a file it made, removed or renamed after its last sync
// of the folder. The model keeps, in the child of a fault-injection run, a copy of each file's
// bytes as of its last sync and the folder's entries as of its last sync, and as the child
// ends it leaves the folder as the power cut would have left the disk; the next start then
// runs on that.
namespace kestrel::testing {

// What a power cut keeps of what was not yet forced out. Keeping both is a crash of the
// program alone, as RunUntilFault models it.
struct PowerCut {
    const char* name;          // in one word, for a test's name
    bool keepsUnsyncedWrites;  // bytes and lengths written to a file after its last sync
    bool keepsUnsyncedNames;   // files made, removed and renamed after the folder's last sync
};

inline void PrintTo(const PowerCut& cut, std::ostream* out) {
    *out << cut.name;
}

// The extremes a power cut can take: every unsynced write lost or every one kept, every unsynced
// entry of the folder lost or every one kept.
inline constexpr PowerCut kPowerCuts[] = {
    {"LosingWritesAndEntries", false, false},
    {"LosingWrites", false, true},
    {"LosingEntries", true, false},
};

// Watches one folder of a fault-injection run (RunUntilFault, FaultAtEveryEvent) and, as its
// child ends, leaves the folder's files as cut would: a file keeps its bytes as of its last
// sync (or of the run's start) unless cut keeps unsynced writes, and the folder its entries as
// of its last sync (or of the run's start) unless cut keeps unsynced entries; a file made in
// the run and never forced out is empty. Subfolders are left alone.
class PowerCutModel : public FaultWatch {
public:
    PowerCutModel(std::filesystem::path folder, PowerCut cut);

    void Start() override;
    void See(FileEvent event, FileEventTarget target) override;
    void End() override;

private:
    using FileId = std::pair<dev_t, ino_t>;
    // A file of the run, held open so that the copy and the file stay the same one even once it
    // is removed or replaced.
    struct HeldFile {
        int fd = -1;
        std::optional<std::string> synced;  // its bytes as of its last sync
    };

    std::map<std::string, FileId> Entries() const;
    HeldFile& Hold(FileId id, const std::filesystem::path& path);

    std::filesystem::path folder_;
    PowerCut cut_;
    FileId folderId_{};
    std::map<FileId, HeldFile> held_;
    std::map<std::string, FileId> syncedEntries_;
};

}  // namespace kestrel::testing
