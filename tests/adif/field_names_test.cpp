#include "adif/field_names.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kestrel {
namespace {

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Every mapped name is found as written, in lower case and in mixed case; names that only
// resemble one are not.
TEST(AdifNames, FindsTheMappedNamesInAnyCaseAndNothingElse) {
    for (int i = 0; i < kAdifNameCount; ++i) {
        const auto name = static_cast<AdifName>(i);
        const std::string written(NameOf(name));
        std::string mixed = LowerCase(written);
        mixed[0] = written[0];
        for (const std::string& form : {written, LowerCase(written), mixed})
            EXPECT_EQ(FindAdifName(form), name) << form;
    }
    for (const char* other : {"", "CAL", "CALLS", "CALL ", "QSO-DATE", "APP_KESTREL_", "GRIDSQUARE",
                              "APP_KESTREL_AWARDS", "C\xc1LL"}) {
        EXPECT_FALSE(FindAdifName(other)) << other;
    }
}

}  // namespace
}  // namespace kestrel
