/*
 * Runs kwadif within the benchmark's own process, catching both of its output streams in strings.
 */
#include "common/quiet_kwadif.hpp"

#include <sstream>

#include "adif/kwadif_command.hpp"
#include "support/suite_harness.hpp"

namespace kestrel::bench {

int RunKwadifQuietly(const std::vector<std::string>& args, const std::filesystem::path& folder,
                     std::string* told) {
    FixedClock clock({2025, 6, 1}, {12, 0});
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunKwadif(args, {folder, {}, testing::SuiteHarness::LayoutDirectory()},
                                 clock, out, err, false);
    // Without told the messages are lost; what went to out is dropped either way.
    if (told != nullptr) *told = err.str();
    return status;
}

}  // namespace kestrel::bench
