#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// The columns of a printed line: 80 unless a program sets it wider, 132 at most.
inline constexpr int kPrinterColumns = 80;
inline constexpr int kWidestPrinterColumns = 132;

// What a printer reports: fine, or one of the conditions of a line printer.
enum class PrinterStatus { Ok, TimeOut, DeviceFault, OutOfPaper };

// The line printer: lines of text, each ended with carriage return and line feed; a line
// longer than the width (kPrinterColumns until set) goes on in the next printed line.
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

protected:
    virtual PrinterStatus Emit(std::string_view bytes) = 0;

private:
    int width_ = kPrinterColumns;
};

// Appends to a file.
class FilePrinter : public Printer {
public:
    explicit FilePrinter(std::filesystem::path path) : path_(std::move(path)) {}

protected:
    PrinterStatus Emit(std::string_view bytes) override;

private:
    std::filesystem::path path_;
};

// Feeds a command's standard input, one run of the command per print job; a command that
// cannot be started or exits non-zero is a device fault.
class CommandPrinter : public Printer {
public:
    explicit CommandPrinter(std::string command) : command_(std::move(command)) {}
    ~CommandPrinter() override;
    PrinterStatus EndJob() override;

protected:
    PrinterStatus Emit(std::string_view bytes) override;

private:
    std::string command_;
    std::FILE* pipe_ = nullptr;
};

// The printer of tests: records the printed lines and can be told to fail.
class FakePrinter : public Printer {
public:
    // The next failAfter lines print; the line after them fails with status, and so on
    // until Repair.
    void FailAfter(int lines, PrinterStatus status) {
        failAfter_ = lines;
        failure_ = status;
    }
    void Repair() { failAfter_ = -1; }
    PrinterStatus EndJob() override;

    std::vector<std::string> lines;  // each without its line end
    int jobs = 0;

protected:
    PrinterStatus Emit(std::string_view bytes) override;

private:
    int failAfter_ = -1;
    PrinterStatus failure_ = PrinterStatus::DeviceFault;
};

// The printer that KESTREL_PRINTER names: "|command" or a file path; unset, PRINTER.TXT in
// the given folder.
std::unique_ptr<Printer> PrinterFromEnvironment(const std::filesystem::path& folder);

}  // namespace kestrel
