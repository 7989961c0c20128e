#pragma once

#include <filesystem>

namespace kestrel::testing {

// While it lives, the system refuses this process writing path and whatever lies inside it (when
// it is a folder) with error, as a read-only file, folder or file system would: a file is not
// opened for writing or made there, and asked whether it can be written, the answer is no. Root
// ignores the permission bits of chmod; this refuses whoever runs the tests.
class WriteRefused {
public:
    WriteRefused(const std::filesystem::path& path, int error);
    ~WriteRefused();
    WriteRefused(const WriteRefused&) = delete;
    WriteRefused& operator=(const WriteRefused&) = delete;
};

}  // namespace kestrel::testing
