#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrel::bench {

// Runs kwadif with args on the logbook in folder, on a fixed clock, its output and its messages
// kept from the terminal: its exit status, and what it told on its error stream into told.
int RunKwadifQuietly(const std::vector<std::string>& args, const std::filesystem::path& folder,
                     std::string* told = nullptr);

}  // namespace kestrel::bench
