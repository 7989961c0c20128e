#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// The columns of a printed line: 80 unless a program sets it wider, 132 at most.
inline constexpr int kPrinterColumns = 80;
inline constexpr int kWidestPrinterColumns = 132;

// What a printer reports: fine, or one of the conditions of a line printer.
enum class PrinterStatus { Ok, TimeOut, DeviceFault, OutOfPaper };

// The characters a printer is given: the PC character set as the texts hold it, or UTF-8 for a
// file or a command read where UTF-8 is the rule (bytes above 127 become their UTF-8 form).
enum class PrintCharset { Pc, Utf8 };

// The line printer: lines of text in the PC character set, each ended with carriage return and
// line feed; a line longer than the width (kPrinterColumns until set) goes on in the next printed
// line. The width counts characters, one byte each in the PC set.
class Printer {
public:
    virtual ~Printer() = default;

    PrinterStatus PrintLine(std::string_view text);
    // The width in columns, kept within what the printer holds: more than the widest gives
    // the widest, less than 1 the width of 80.
    void SetWidth(int columns);
    int Width() const { return width_; }
    // Ends a print job (a label, a report): what was printed goes out now.
    virtual PrinterStatus EndJob() { return PrinterStatus::Ok; }
    // Ends a print job without handing it to the device, as one that failed with status: a
    // printer that keeps failed jobs keeps it for a retry.
    virtual PrinterStatus WithholdJob(PrinterStatus status) { return status; }
    // The file the jobs are appended to, for a printer that prints to a file.
    virtual std::optional<std::filesystem::path> File() const { return std::nullopt; }

protected:
    virtual PrinterStatus Emit(std::string_view bytes) = 0;
    // A line that fits the width, without its line end: its bytes and the line end emitted.
    virtual PrinterStatus EmitLine(std::string_view text);

private:
    int width_ = kPrinterColumns;
    std::string line_;  // the bytes of the line being printed, kept for the next one
};

// Where a job too big to be held in memory goes on: past limit bytes a job is written on into
// the file open gives (a descriptor open for reading and writing, or -1 when none could be
// opened).
struct JobSpill {
    std::size_t limit = std::size_t{1} << 20;
    std::function<int()> open;
};

// A printer that gathers the bytes of a job and hands them over whole at EndJob, so that a
// report or a label is one stretch of a file or one run of a command. A job that could not be
// delivered is kept: EndJob delivers it again once the printer has been put right, while a line
// printed instead begins a new job and the undelivered one is dropped. A big job is held in an
// unnamed file, so that memory stays bounded whatever its size; a line that cannot be written
// there fails as the printer would (a full disk is out of paper) and is not in the job.
class JobPrinter : public Printer {
public:
    explicit JobPrinter(PrintCharset charset, std::filesystem::path spillFolder);
    ~JobPrinter() override;
    JobPrinter(const JobPrinter&) = delete;
    JobPrinter& operator=(const JobPrinter&) = delete;

    PrinterStatus EndJob() final;
    PrinterStatus WithholdJob(PrinterStatus status) final;
    // Replaces where and past what size a big job is held.
    void SetSpill(JobSpill spill) { spill_ = std::move(spill); }

protected:
    PrinterStatus Emit(std::string_view bytes) final;
    PrinterStatus EmitLine(std::string_view text) final;
    // Hands a whole job to the device, its bytes given in order by FeedJob.
    virtual PrinterStatus Deliver() = 0;
    // Gives put the job's bytes piece by piece, in order, until put returns false. False when
    // put did or the held part of the job could not be read back.
    bool FeedJob(const std::function<bool(std::string_view)>& put) const;

private:
    PrinterStatus Take(std::string_view bytes, std::string_view end);
    void Append(std::string_view bytes);
    PrinterStatus Spill();
    void DropJob();
    void CloseSpill();

    PrintCharset charset_;
    JobSpill spill_;
    std::string job_;   // the part of the job not yet in the spill file
    int spillFd_ = -1;  // the unnamed file holding the job's first spilled_ bytes
    std::uint64_t spilled_ = 0;
    bool undelivered_ = false;
};

// Appends each job to a file in one go; a job that fails part way is cut off again, so the
// file holds every job once or not at all. A full disk is out of paper, any other failure a
// device fault.
class FilePrinter : public JobPrinter {
public:
    explicit FilePrinter(std::filesystem::path path, PrintCharset charset = PrintCharset::Pc)
        : JobPrinter(charset, path.parent_path()), path_(std::move(path)) {}
    std::optional<std::filesystem::path> File() const override { return path_; }

protected:
    PrinterStatus Deliver() override;

private:
    std::filesystem::path path_;
};

// Feeds each job to one run of a command on its standard input; a command that cannot be
// started, stops reading or exits non-zero is a device fault.
class CommandPrinter : public JobPrinter {
public:
    explicit CommandPrinter(std::string command, PrintCharset charset = PrintCharset::Pc)
        : JobPrinter(charset, {}), command_(std::move(command)) {}

protected:
    PrinterStatus Deliver() override;

private:
    std::string command_;
};

// The printer of tests: records the printed lines and can be told to fail.
class FakePrinter : public Printer {
public:
    // The next failAfter lines print; the line after them fails with status, and so on
    // until Repair, or until it has failed as many times as failures says (-1: until Repair).
    // A job ended while no lines are left to print fails too.
    void FailAfter(int lines, PrinterStatus status, int failures = -1) {
        failAfter_ = lines;
        failure_ = status;
        failuresLeft_ = failures;
    }
    void Repair() { failAfter_ = -1; }
    PrinterStatus EndJob() override;

    std::vector<std::string> lines;  // each without its line end
    std::string bytes;               // everything printed, line ends included
    int jobs = 0;                    // jobs ended without a failure
    // Runs as a job ends, while the printer has it: a test sees what the program left meanwhile.
    std::function<void()> whileJobEnds;

protected:
    PrinterStatus Emit(std::string_view bytes) override;

private:
    PrinterStatus Failed();

    int failAfter_ = -1;
    int failuresLeft_ = -1;
    PrinterStatus failure_ = PrinterStatus::DeviceFault;
};

// The printer that KESTREL_PRINTER names: "|command" or a file path; unset, PRINTER.TXT in
// the given folder. It prints UTF-8 when the environment's locale is a UTF-8 one.
std::unique_ptr<Printer> PrinterFromEnvironment(const std::filesystem::path& folder);

}  // namespace kestrel
