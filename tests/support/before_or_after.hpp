#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// An operation ended at each of its writes and syncs in turn, by a kill and by every power cut
// the model knows, checked to leave what the next start finds as it was before the operation or
// as it is after it.
namespace kestrel::testing {

// For each end (prepare, then operation ended there): nextStart gives the files as the next
// start finds them, which must be before or after; some ends of each kind must leave before.
void ExpectBeforeOrAfterAtEveryEnd(const std::filesystem::path& folder,
                                   const std::function<void()>& prepare,
                                   const std::function<void()>& operation,
                                   const std::function<std::vector<std::string>()>& nextStart,
                                   const std::vector<std::string>& before,
                                   const std::vector<std::string>& after);

}  // namespace kestrel::testing
