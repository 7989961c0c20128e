#include "platform/printer.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace kestrel {

void Printer::SetWidth(int columns) {
    width_ = columns < 1 ? kPrinterColumns : std::min(columns, kWidestPrinterColumns);
}

PrinterStatus Printer::PrintLine(std::string_view text) {
    auto width = static_cast<std::size_t>(width_);
    std::string bytes;
    do {
        bytes.append(text.substr(0, width)).append("\r\n");
        text.remove_prefix(std::min(width, text.size()));
    } while (!text.empty());
    return Emit(bytes);
}

PrinterStatus FilePrinter::Emit(std::string_view bytes) {
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return PrinterStatus::DeviceFault;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            PrinterStatus status =
                errno == ENOSPC ? PrinterStatus::OutOfPaper : PrinterStatus::DeviceFault;
            ::close(fd);
            return status;
        }
        done += static_cast<std::size_t>(put);
    }
    return ::close(fd) == 0 ? PrinterStatus::Ok : PrinterStatus::DeviceFault;
}

CommandPrinter::~CommandPrinter() {
    if (pipe_ != nullptr) ::pclose(pipe_);
}

PrinterStatus CommandPrinter::Emit(std::string_view bytes) {
    if (pipe_ == nullptr) {
        std::signal(SIGPIPE, SIG_IGN);  // a command that stops reading is a fault, not a crash
        pipe_ = ::popen(command_.c_str(), "we");
        if (pipe_ == nullptr) return PrinterStatus::DeviceFault;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), pipe_) != bytes.size() ||
        std::fflush(pipe_) != 0) {
        EndJob();
        return PrinterStatus::DeviceFault;
    }
    return PrinterStatus::Ok;
}

PrinterStatus CommandPrinter::EndJob() {
    if (pipe_ == nullptr) return PrinterStatus::Ok;
    int status = ::pclose(pipe_);
    pipe_ = nullptr;
    bool ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return ok ? PrinterStatus::Ok : PrinterStatus::DeviceFault;
}

PrinterStatus FakePrinter::Emit(std::string_view bytes) {
    if (failAfter_ == 0) return failure_;
    if (failAfter_ > 0) --failAfter_;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        lines.emplace_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return PrinterStatus::Ok;
}

PrinterStatus FakePrinter::EndJob() {
    ++jobs;
    return PrinterStatus::Ok;
}

std::unique_ptr<Printer> PrinterFromEnvironment(const std::filesystem::path& folder) {
    const char* chosen = std::getenv("KESTREL_PRINTER");
    if (chosen == nullptr || *chosen == '\0') {
        return std::make_unique<FilePrinter>(folder / "PRINTER.TXT");
    }
    if (chosen[0] == '|') return std::make_unique<CommandPrinter>(chosen + 1);
    return std::make_unique<FilePrinter>(chosen);
}

}  // namespace kestrel
