#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/section_sort.hpp"
#include "platform/terminal.hpp"

// In-memory stand-ins for what the sort reads and writes, keeping a log of what was done.
namespace kestrel::testing {

// A data file of records (record 1 first) with its deleted-entry list and its write-backs.
class FileInMemory : public RecordSource, public FileUpkeep {
public:
    explicit FileInMemory(std::vector<std::string> records, RecordNumber count = -1)
        : records(std::move(records)),
          count(count < 0 ? static_cast<RecordNumber>(this->records.size()) : count) {}

    RecordNumber RecordCount() const override { return count; }
    void Read(RecordNumber record, std::string& bytes) override {
        ++reads;
        auto at = static_cast<std::size_t>(record - 1);
        bytes = at < records.size() ? records[at] : std::string(records.front().size(), '\0');
    }
    void ResetDeletedList() override { log.push_back("reset"); }
    void ListAsDeleted(RecordNumber record) override {
        log.push_back("deleted " + std::to_string(record));
        deleted.push_back(record);
    }
    void WriteBack(RecordNumber record, std::string_view bytes) override {
        log.push_back("written " + std::to_string(record));
        records[static_cast<std::size_t>(record - 1)] = bytes;
    }

    std::vector<std::string> records;
    RecordNumber count;
    int reads = 0;
    std::vector<RecordNumber> deleted;
    std::vector<std::string> log;
};

// Text files by path, and the order in which they were written.
class FilesInMemory : public WorkFileSink {
public:
    void Write(const std::string& path, std::string_view text) override {
        files[path] = text;
        written.push_back(path);
    }
    std::map<std::string, std::string> files;
    std::vector<std::string> written;
};

// The progress events but the per-entry ones, as words.
class ProgressLog : public SortProgress {
public:
    void LoadingSection(int section) override { Add("loading", section); }
    void SortingSection(int section) override { Add("sorting", section); }
    void WritingSection(int section) override { Add("writing", section); }
    void Merging() override { events.push_back("merging"); }
    void Loaded(std::string_view, RecordNumber) override { ++loaded; }
    void Merged(std::string_view, RecordNumber) override { ++merged; }

    std::vector<std::string> events;
    int loaded = 0;
    int merged = 0;

private:
    void Add(const char* what, int section) {
        events.push_back(what + std::string(" ") + std::to_string(section));
    }
};

// A terminal that keeps every screen shown on it, for long runs that wait for no key.
class RecordingTerminal : public Terminal {
public:
    void Show(const TextScreen& screen) override {
        std::vector<std::string> rows;
        for (int row = 1; row <= kScreenRows; ++row)
            rows.push_back(screen.RowText(row));
        shown.push_back(std::move(rows));
    }
    std::string WaitKey() override { throw std::logic_error("no key is waited for"); }
    std::optional<std::string> PollKey() override { return std::nullopt; }

    std::vector<std::vector<std::string>> shown;  // the rows of each screen shown
};

}  // namespace kestrel::testing
