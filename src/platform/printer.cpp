#include "platform/printer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/cp437.hpp"
#include "platform/locale_charset.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The bytes a held job is read back in.
constexpr std::size_t kFeedPiece = std::size_t{1} << 16;

// Writes all of bytes to fd, at offset or, when offset is negative, where fd writes. A full
// disk is out of paper, any other failure a device fault.
PrinterStatus WriteAll(int fd, std::string_view bytes, off_t offset) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = offset < 0 ? ::write(fd, bytes.data() + done, bytes.size() - done)
                                       : ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                                  offset + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0)
            return errno == ENOSPC || errno == EDQUOT ? PrinterStatus::OutOfPaper
                                                      : PrinterStatus::DeviceFault;
        done += static_cast<std::size_t>(put);
    }
    return PrinterStatus::Ok;
}

// A file without a name in folder, open for reading and writing, gone once it is closed; -1
// when none could be made.
int OpenUnnamedFile(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = (folder / "kestrel-print-XXXXXX").string();
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

}  // namespace

void Printer::SetWidth(int columns) {
    width_ = columns < 1 ? kPrinterColumns : std::min(columns, kWidestPrinterColumns);
}

PrinterStatus Printer::PrintLine(std::string_view text) {
    auto width = static_cast<std::size_t>(width_);
    if (text.size() <= width) return EmitLine(text);
    line_.clear();
    do {
        line_.append(text.substr(0, width)).append(kLineEnd);
        text.remove_prefix(std::min(width, text.size()));
    } while (!text.empty());
    return Emit(line_);
}

PrinterStatus Printer::EmitLine(std::string_view text) {
    line_.assign(text).append(kLineEnd);
    return Emit(line_);
}

JobPrinter::JobPrinter(PrintCharset charset, std::filesystem::path spillFolder)
    : charset_(charset) {
    spill_.open = [folder = std::move(spillFolder)] {
        int fd = folder.empty() ? -1 : OpenUnnamedFile(folder);
        std::error_code none;
        return fd >= 0 ? fd : OpenUnnamedFile(std::filesystem::temp_directory_path(none));
    };
}

JobPrinter::~JobPrinter() {
    CloseSpill();
}

PrinterStatus JobPrinter::Emit(std::string_view bytes) {
    return Take(bytes, {});
}

// A line goes straight into the job.
PrinterStatus JobPrinter::EmitLine(std::string_view text) {
    return Take(text, kLineEnd);
}

// Adds bytes and end to the job whole or, when the job cannot hold them, not at all.
PrinterStatus JobPrinter::Take(std::string_view bytes, std::string_view end) {
    if (undelivered_) DropJob();
    undelivered_ = false;
    const std::size_t before = job_.size();
    Append(bytes);
    job_.append(end);
    if (job_.size() < spill_.limit) return PrinterStatus::Ok;
    const PrinterStatus status = Spill();
    if (status != PrinterStatus::Ok) job_.resize(before);
    return status;
}

void JobPrinter::Append(std::string_view bytes) {
    if (charset_ == PrintCharset::Utf8) {
        AppendCp437AsUtf8(job_, bytes);
    } else {
        job_.append(bytes);
    }
}

// Moves the job's bytes held in memory to the end of the spill file; on a failure the file is
// as it was and the bytes stay in memory.
PrinterStatus JobPrinter::Spill() {
    if (spillFd_ < 0) spillFd_ = spill_.open ? spill_.open() : -1;
    if (spillFd_ < 0) return PrinterStatus::DeviceFault;
    const PrinterStatus status = WriteAll(spillFd_, job_, static_cast<off_t>(spilled_));
    if (status != PrinterStatus::Ok) {
        // A file holding nothing of the job yet is given up, so that the next try opens anew.
        if (spilled_ == 0) {
            CloseSpill();
        } else {
            [[maybe_unused]] int cut = ::ftruncate(spillFd_, static_cast<off_t>(spilled_));
        }
        return status;
    }
    spilled_ += job_.size();
    job_.clear();
    return PrinterStatus::Ok;
}

void JobPrinter::DropJob() {
    job_.clear();
    spilled_ = 0;
    CloseSpill();
}

void JobPrinter::CloseSpill() {
    if (spillFd_ >= 0) ::close(spillFd_);
    spillFd_ = -1;
}

bool JobPrinter::FeedJob(const std::function<bool(std::string_view)>& put) const {
    std::string piece(std::min<std::uint64_t>(spilled_, kFeedPiece), '\0');
    for (std::uint64_t done = 0; done < spilled_;) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(spilled_ - done, piece.size()));
        const ssize_t got = ::pread(spillFd_, piece.data(), want, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        if (!put(std::string_view(piece.data(), static_cast<std::size_t>(got)))) return false;
        done += static_cast<std::uint64_t>(got);
    }
    return job_.empty() || put(job_);
}

PrinterStatus JobPrinter::EndJob() {
    if (job_.empty() && spilled_ == 0) return PrinterStatus::Ok;
    PrinterStatus status = Deliver();
    undelivered_ = status != PrinterStatus::Ok;
    if (!undelivered_) DropJob();
    return status;
}

PrinterStatus JobPrinter::WithholdJob(PrinterStatus status) {
    undelivered_ = !job_.empty() || spilled_ != 0;
    return status;
}

PrinterStatus FilePrinter::Deliver() {
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return PrinterStatus::DeviceFault;
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    PrinterStatus status = PrinterStatus::Ok;
    if (!FeedJob([fd, &status](std::string_view piece) {
            status = WriteAll(fd, piece, -1);
            return status == PrinterStatus::Ok;
        }) &&
        status == PrinterStatus::Ok)
        status = PrinterStatus::DeviceFault;
    if (::close(fd) != 0 && status == PrinterStatus::Ok) status = PrinterStatus::DeviceFault;
    if (status != PrinterStatus::Ok && sized) {
        // What went out of a failed job goes again; cut it off so that it is not there twice.
        [[maybe_unused]] int cut = ::truncate(path_.c_str(), before.st_size);
    }
    return status;
}

PrinterStatus CommandPrinter::Deliver() {
    std::signal(SIGPIPE, SIG_IGN);  // a command that stops reading is a fault, not a crash
    std::FILE* pipe = ::popen(command_.c_str(), "we");
    if (pipe == nullptr) return PrinterStatus::DeviceFault;
    bool written = FeedJob([pipe](std::string_view piece) {
                       return std::fwrite(piece.data(), 1, piece.size(), pipe) == piece.size();
                   }) &&
                   std::fflush(pipe) == 0;
    int status = ::pclose(pipe);
    bool ok = written && status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return ok ? PrinterStatus::Ok : PrinterStatus::DeviceFault;
}

PrinterStatus FakePrinter::Failed() {
    if (failuresLeft_ > 0 && --failuresLeft_ == 0) Repair();
    return failure_;
}

PrinterStatus FakePrinter::Emit(std::string_view bytes) {
    if (failAfter_ == 0) return Failed();
    if (failAfter_ > 0) --failAfter_;
    this->bytes.append(bytes);
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = std::min(bytes.find("\r\n", at), bytes.size());
        lines.emplace_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return PrinterStatus::Ok;
}

PrinterStatus FakePrinter::EndJob() {
    if (whileJobEnds) whileJobEnds();
    if (failAfter_ == 0) return Failed();
    ++jobs;
    return PrinterStatus::Ok;
}

std::unique_ptr<Printer> PrinterFromEnvironment(const std::filesystem::path& folder) {
    const PrintCharset charset = EnvironmentIsUtf8() ? PrintCharset::Utf8 : PrintCharset::Pc;
    const char* chosen = std::getenv("KESTREL_PRINTER");
    if (chosen == nullptr || *chosen == '\0') {
        return std::make_unique<FilePrinter>(folder / "PRINTER.TXT", charset);
    }
    if (chosen[0] == '|') return std::make_unique<CommandPrinter>(chosen + 1, charset);
    return std::make_unique<FilePrinter>(chosen, charset);
}

}  // namespace kestrel
