#include "engine/file_sort.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/drives.hpp"
#include "platform/io_counters.hpp"
#include "platform/number_text.hpp"
#include "platform/private_folder.hpp"
#include "platform/text_writer.hpp"
#include "platform/write_access.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/own_files.hpp"
#include "shared/screen.hpp"
#include "shared/sort_limit.hpp"
#include "shared/sorted_list.hpp"

namespace kestrel {

namespace {

// Records are read in blocks of about this many bytes.
constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::size_t kLineWidth = 79;

// The data file of a file number, read block by block as the sort walks it in order.
class DataFileRecords : public RecordSource {
public:
    DataFileRecords(Context& ctx, int file)
        : ctx_(ctx),
          file_(file),
          length_(RecordBuffer(ctx, file).size()),
          blockRecords_(std::max<std::size_t>(1, kBlockBytes / length_)) {}

    RecordNumber RecordCount() const override { return CountRecords(ctx_, file_); }

    void Read(RecordNumber record, std::string& bytes) override {
        auto r = static_cast<std::uint64_t>(record);
        if (block_.empty() || r < first_ || r >= first_ + blockRecords_) {
            first_ = r;
            ReadRecords(ctx_, file_, first_, blockRecords_, block_);
        }
        bytes.assign(block_, static_cast<std::size_t>(r - first_) * length_, length_);
    }

private:
    Context& ctx_;
    int file_;
    std::size_t length_;
    std::size_t blockRecords_;
    std::uint64_t first_ = 0;  // the first record of the block read
    std::string block_;
};

// The deleted-entry list and the records of the data file, kept up by the routines of the
// file selector. The numbers of empty records go on the list together when the sort is done;
// inside the caller's operation (kwrank5's), all of it reaches the disk at once or not at all.
class DataFileUpkeep : public FileUpkeep {
public:
    DataFileUpkeep(Context& ctx, int file) : ctx_(ctx), file_(file) {}

    void ResetDeletedList() override { kestrel::ResetDeletedList(ctx_); }
    void ListAsDeleted(RecordNumber record) override { deleted_.push_back(record); }
    void WriteBack(RecordNumber record, std::string_view bytes) override {
        RecordBuffer(ctx_, file_) = bytes;
        WriteRecord(ctx_, file_, record);
    }
    void ListDeleted() { PushRecordNumbers(ctx_, deleted_); }

private:
    Context& ctx_;
    int file_;
    std::vector<RecordNumber> deleted_;
};

// The section files under the data path (their names come with it), the sorted list in the
// current folder of the process.
class WorkFiles : public WorkFileSink {
public:
    explicit WorkFiles(Context& ctx) : ctx_(ctx) {}

    void Write(const std::string& path, std::string_view text) override {
        TextFileWriter writer(WorkFilePath(ctx_, path));
        writer.Write(text);
        writer.Close();
    }

    // In the private work folder when there is one; else the sorted list in the current
    // folder and a section file, its name after the data path, under the data path.
    static std::filesystem::path WorkFilePath(Context& ctx, const std::string& path) {
        if (!ctx.st.workFolder.empty())
            return std::filesystem::path(ctx.st.workFolder) / Drives::WithoutDrive(path);
        Drives& drives = ctx.platform.drives;
        return path == kSortedListName ? drives.CurrentDirectoryFile(path) : drives.DataFile(path);
    }

private:
    Context& ctx_;
};

// Removes the sort's work files when the scope is left before Keep: a sort cut short by any
// failure leaves none of them behind.
class WorkFilesUnlessKept {
public:
    explicit WorkFilesUnlessKept(Context& ctx) : ctx_(ctx) {}
    WorkFilesUnlessKept(const WorkFilesUnlessKept&) = delete;
    WorkFilesUnlessKept& operator=(const WorkFilesUnlessKept&) = delete;
    ~WorkFilesUnlessKept() {
        if (!kept_) RemoveSortWorkFiles(ctx_);
    }
    void Keep() { kept_ = true; }

private:
    Context& ctx_;
    bool kept_ = false;
};

// Numbers in print zones of 14 columns, as a list of numbers is printed.
std::string InZones(std::initializer_list<int> numbers) {
    std::string text;
    for (int n : numbers) {
        std::string number = NumberText(n);
        number.resize(std::max<std::size_t>(14, number.size() + 1), ' ');
        text += number;
    }
    return text;
}

}  // namespace

void SortScreens::Heading(int row, std::string_view text, int progressRow) {
    PrintAt(ctx_, row, 1, text);
    progressRow_ = progressRow;
    if (pace_.Due()) pace_.Show();
}

void SortScreens::Line(std::string_view text) {
    std::string line(text.substr(0, kLineWidth));
    line.resize(kLineWidth, ' ');
    PrintAt(ctx_, progressRow_, 1, line);
    pace_.Show();
}

void SortScreens::LoadingSection(int section) {
    ClearScreen(ctx_);
    Heading(1, "Loading File Section #" + NumberText(section), 3);
}

void SortScreens::Loaded(std::string_view key, RecordNumber record) {
    if (pace_.Due()) Line("Loading .. " + std::string(key) + NumberText(BlockNumber(record)));
}

void SortScreens::SortingSection(int section) {
    ClearScreen(ctx_);
    Heading(1, "Sorting File Section #" + NumberText(section), 3);
}

void SortScreens::SortingRange(int pending, int low, int high) {
    if (pace_.Due()) Line(InZones({pending, low, high}));
}

void SortScreens::WritingSection(int) {
    Heading(5, "Writing Array to Disk", progressRow_);
}

void SortScreens::Merging() {
    Heading(7, "Writing Combined File to Disk ", 9);
}

void SortScreens::Merged(std::string_view key, RecordNumber record) {
    if (pace_.Due()) Line(std::string(key) + NumberText(BlockNumber(record)));
}

SortOutcome SortDataFile(Context& ctx, const SortScheme& scheme, FileUpkeepMode upkeep,
                         DrawPace& pace) {
    const int file = ctx.st.fileSelector;
    OpenDataFile(ctx, file);
    if (!IsFileOpen(ctx, file) || FileLength(ctx, file) <= 1) return {SortResult::Empty, 0, 0, {}};
    CountRecords(ctx, file);
    DataFileRecords records(ctx, file);
    DataFileUpkeep keeper(ctx, file);
    WorkFiles files(ctx);
    SortScreens screens(ctx, pace);
    const bool keepUp = upkeep == FileUpkeepMode::KeepUp;
    SortJob job{scheme, records, files, screens, keepUp ? &keeper : nullptr, ctx.st.dataPath};
    // The date-order selection reads the file alone: it takes every record the file can hold.
    if (!keepUp) {
        job.mostRecords = static_cast<RecordNumber>(kMaxFileBytes / RecordBuffer(ctx, file).size());
        job.holder = "a data file";
    }
    WorkFilesUnlessKept workFiles(ctx);
    SortOutcome outcome = SortRecords(job);
    workFiles.Keep();
    if (keepUp && outcome.result == SortResult::Sorted) keeper.ListDeleted();
    return outcome;
}

void RemoveSortWorkFolder(Context& ctx) {
    if (ctx.st.workFolder.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(ctx.st.workFolder, error);
    ctx.st.workFolder.clear();
}

void RemoveSortWorkFiles(Context& ctx) {
    if (!ctx.st.workFolder.empty()) return RemoveSortWorkFolder(ctx);
    for (const OwnFile& file : SortWorkFiles()) {
        const std::filesystem::path path = WorkFiles::WorkFilePath(
            ctx, file.folder == OwnFile::Folder::kData ? ctx.st.dataPath + file.name : file.name);
        std::error_code error;
        if (!std::filesystem::exists(path, error)) continue;
        NoteFileEvent(FileEvent::kWrite);
        // A work file that cannot be removed either is read by no one but a later sort, which
        // writes it afresh.
        std::filesystem::remove(path, error);
    }
}

void ChooseSortWorkFolder(Context& ctx) {
    RemoveSortWorkFolder(ctx);
    const Drives& drives = ctx.platform.drives;
    if (WriteRefusal(drives.DataDirectory(ctx.st.dataPath)) != 0 ||
        WriteRefusal(drives.CurrentDirectoryFile(kSortedListName).parent_path()) != 0)
        ctx.st.workFolder = MakePrivateFolder("kestrel-sort-").string();
}

std::filesystem::path SortedListPath(Context& ctx) {
    return WorkFiles::WorkFilePath(ctx, std::string(kSortedListName));
}

void ShowFileNotice(Context& ctx, std::string_view text) {
    Bell(ctx);
    PrintLinesUpTo(ctx, 25, std::string(text) + ".  Press a key.");
    WaitKey(ctx);
}

void ShowSortFailure(Context& ctx, const FileError& error, std::string_view kept) {
    std::string text = error.what();
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    ClearScreen(ctx);
    Print(ctx, "File is NOT Sorted ... ");
    ShowFileNotice(ctx, text + ". " + std::string(kept));
}

void ShowRefusal(Context& ctx, std::string_view what, std::string_view kept) {
    ClearScreen(ctx);
    Print(ctx, "File is NOT Sorted ... ");
    Bell(ctx);
    ClearLine(ctx, 24);
    Print(ctx, what.substr(0, kLineWidth));
    ClearLine(ctx, 25);
    Print(ctx, kept);
    ShowPressEnter(ctx);
    WaitKey(ctx);
}

}  // namespace kestrel
