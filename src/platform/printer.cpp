#include "platform/printer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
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

PrinterStatus JobPrinter::Emit(std::string_view bytes) {
    if (undelivered_) job_.clear();
    undelivered_ = false;
    Append(bytes);
    return PrinterStatus::Ok;
}

void JobPrinter::Append(std::string_view bytes) {
    if (charset_ == PrintCharset::Utf8) {
        AppendCp437AsUtf8(job_, bytes);
    } else {
        job_.append(bytes);
    }
}

// A line goes straight into the job.
PrinterStatus JobPrinter::EmitLine(std::string_view text) {
    Emit(text);
    job_.append(kLineEnd);
    return PrinterStatus::Ok;
}

PrinterStatus JobPrinter::EndJob() {
    if (job_.empty()) return PrinterStatus::Ok;
    PrinterStatus status = Deliver(job_);
    undelivered_ = status != PrinterStatus::Ok;
    if (!undelivered_) job_.clear();
    return status;
}

PrinterStatus JobPrinter::WithholdJob(PrinterStatus status) {
    undelivered_ = !job_.empty();
    return status;
}

PrinterStatus FilePrinter::Deliver(std::string_view job) {
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return PrinterStatus::DeviceFault;
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    PrinterStatus status = PrinterStatus::Ok;
    for (std::size_t done = 0; done < job.size();) {
        ssize_t put = ::write(fd, job.data() + done, job.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            status = errno == ENOSPC || errno == EDQUOT ? PrinterStatus::OutOfPaper
                                                        : PrinterStatus::DeviceFault;
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    if (::close(fd) != 0 && status == PrinterStatus::Ok) status = PrinterStatus::DeviceFault;
    if (status != PrinterStatus::Ok && sized) {
        // What went out of a failed job goes again; cut it off so that it is not there twice.
        [[maybe_unused]] int cut = ::truncate(path_.c_str(), before.st_size);
    }
    return status;
}

PrinterStatus CommandPrinter::Deliver(std::string_view job) {
    std::signal(SIGPIPE, SIG_IGN);  // a command that stops reading is a fault, not a crash
    std::FILE* pipe = ::popen(command_.c_str(), "we");
    if (pipe == nullptr) return PrinterStatus::DeviceFault;
    bool written =
        std::fwrite(job.data(), 1, job.size(), pipe) == job.size() && std::fflush(pipe) == 0;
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
