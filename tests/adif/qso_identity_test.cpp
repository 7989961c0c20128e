#include "adif/qso_identity.hpp"

#include <gtest/gtest.h>

#include "kwadif_fixture.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;
using testing::ContactWith;

// Two contacts are one QSO when the call, the date, the time on and the band agree: another
// frequency of the same band is the same QSO, another band or another time is not.
TEST(QsoIdentity, CallDateTimeOnAndBandMakeTheQso) {
    const CivilDate today{2025, 6, 1};
    const std::string worked = ContactWith({{cr::kTimeOn, "1200"}, {cr::kFrequency, "  14.020"}});
    const struct {
        const char* what;
        testing::Placed fields;
        bool same;
    } cases[] = {
        {"another frequency of the band",
         {{cr::kTimeOn, "1200"}, {cr::kFrequency, "  14.250"}},
         true},
        {"the call in lower case",
         {{cr::kStation, "w1aw"}, {cr::kTimeOn, "1200"}, {cr::kFrequency, "  14.020"}},
         true},
        {"another band", {{cr::kTimeOn, "1200"}, {cr::kFrequency, "   7.020"}}, false},
        {"no frequency", {{cr::kTimeOn, "1200"}}, false},
        {"another time on", {{cr::kTimeOn, "1201"}, {cr::kFrequency, "  14.020"}}, false},
        {"another date",
         {{cr::kDate, "01-06-24"}, {cr::kTimeOn, "1200"}, {cr::kFrequency, "  14.020"}},
         false},
        {"another call",
         {{cr::kStation, "W1AX"}, {cr::kTimeOn, "1200"}, {cr::kFrequency, "  14.020"}},
         false},
    };
    auto identity = [&today](const std::string& contact) {
        std::string text = "what was there before";
        QsoIdentity(contact, today, text);
        return text;
    };
    for (const auto& [what, fields, same] : cases) {
        EXPECT_EQ(identity(ContactWith(fields)) == identity(worked), same) << what;
    }
}

}  // namespace
}  // namespace kestrel
