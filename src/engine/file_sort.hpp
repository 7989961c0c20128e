#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/draw_pace.hpp"
#include "engine/section_sort.hpp"
#include "platform/file_error.hpp"
#include "shared/context.hpp"

// The section sort run by a program on the data file of its file selector: the engine's record
// source, upkeep, work files and progress made of the program's context. Shared by the index
// sort and the date-order selection.
namespace kestrel {

// The progress screens of a sort: "Loading File Section #", "Sorting File Section #", "Writing
// Array to Disk" and "Writing Combined File to Disk " as the sort reaches them, and below them
// one line with the latest record loaded, range sorted or entry merged. The lines are written
// and the screen shown only at the pace of DrawPace, so a large file costs a handful of draws.
class SortScreens : public SortProgress {
public:
    SortScreens(Context& ctx, DrawPace& pace) : ctx_(ctx), pace_(pace) {}

    void LoadingSection(int section) override;
    void Loaded(std::string_view key, RecordNumber record) override;
    void SortingSection(int section) override;
    void SortingRange(int pending, int low, int high) override;
    void WritingSection(int section) override;
    void Merging() override;
    void Merged(std::string_view key, RecordNumber record) override;

private:
    void Heading(int row, std::string_view text, int progressRow);
    // Puts the line on the progress row and shows the screen; called only when that is due.
    void Line(std::string_view text);

    Context& ctx_;
    DrawPace& pace_;
    int progressRow_ = 3;
};

// Whether the sort keeps the data file up: the index sort rebuilds its deleted-entry list and
// writes mended records back; the date-order selection leaves the file as it is.
enum class FileUpkeepMode { KeepUp, LeaveAlone };

// Opens the data file of the file selector and sorts it by scheme: the section files under the
// data path, QXALPHA.KEY in the current folder. A file of 1 byte or less is empty: nothing is
// read or written. A record-count slot below 1 is counted from the file first. The index sort
// takes as many records as the key file can link; the date-order selection as many as the data
// file can hold. A sort that fails on the way, whatever the failure, removes its work files
// (RemoveSortWorkFiles) before the failure passes on.
SortOutcome SortDataFile(Context& ctx, const SortScheme& scheme, FileUpkeepMode upkeep,
                         DrawPace& pace);

// Removes the work files a sort writes, whole or in part: QXALPHA.KEY in the current folder and
// every section file under the data path, or the private work folder with all in it. A sort
// that failed on the way leaves none behind.
void RemoveSortWorkFiles(Context& ctx);

// Where the next sort writes its work files: when the folder of the logbook cannot be written
// (read-only), a new private work folder (MakePrivateFolder), kept in the block for the program
// that reads the list; else the usual places. An earlier work folder is removed first. A
// FileError says why no work folder was made.
void ChooseSortWorkFolder(Context& ctx);

// Removes the private work folder, when there is one, with all in it.
void RemoveSortWorkFolder(Context& ctx);

// The sorted list QXALPHA.KEY as the last sort wrote it.
std::filesystem::path SortedListPath(Context& ctx);

// Tells the operator what became of a file: a bell, the text on line 25 (and the lines above
// it as it needs) with ".  Press a key.", and a wait for a key.
void ShowFileNotice(Context& ctx, std::string_view text);

// Tells the operator that the sort stopped on a file the system refused: "File is NOT
// Sorted ... " on a clear screen, and the failure and what was kept as ShowFileNotice.
void ShowSortFailure(Context& ctx, const FileError& error, std::string_view kept);

// Tells the operator why the file was not sorted: "File is NOT Sorted ... " on a clear screen,
// a bell, what went wrong on line 24, what was kept on line 25, and a wait for a key.
void ShowRefusal(Context& ctx, std::string_view what, std::string_view kept);

}  // namespace kestrel
