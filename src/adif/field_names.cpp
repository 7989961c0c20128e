#include "adif/field_names.hpp"

#include <array>

#include "adif/plain_text.hpp"

namespace kestrel {

namespace {

constexpr std::array<std::string_view, kAdifNameCount> kNames = {
    "CALL",
    "QSO_DATE",
    "TIME_ON",
    "TIME_OFF",
    "FREQ",
    "BAND",
    "MODE",
    "SUBMODE",
    "TX_PWR",
    "RST_SENT",
    "RST_RCVD",
    "NAME",
    "ADDRESS",
    "QTH",
    "STATE",
    "CNTY",
    "COUNTRY",
    "QSL_SENT",
    "QSL_RCVD",
    "TEN_TEN",
    "COMMENT",
    "NOTES",
    "APP_KESTREL_DATE",
    "APP_KESTREL_TIME_ON",
    "APP_KESTREL_TIME_OFF",
    "APP_KESTREL_FREQ",
    "APP_KESTREL_MODE",
    "APP_KESTREL_POWER",
    "APP_KESTREL_STATE",
    "APP_KESTREL_COUNTY",
    "APP_KESTREL_QSL_SENT",
    "APP_KESTREL_QSL_RCVD",
    "APP_KESTREL_TEN_TEN",
    "APP_KESTREL_AWARD",
};

// The names by a hash of their length and three of their bytes in upper case, in a table of
// open addressing four times their number: a name of a file is hashed with a few operations.
constexpr std::size_t kSlots = 256;
static_assert(kSlots >= 4 * kAdifNameCount);

constexpr std::size_t Hash(std::string_view name) {
    if (name.empty()) return 0;
    auto byte = [name](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(UpperLetter(name[at])));
    };
    return (name.size() * 97 + byte(0) * 31 + byte(name.size() / 2) * 7 + byte(name.size() - 1)) %
           kSlots;
}

constexpr std::array<int, kSlots> kTable = [] {
    std::array<int, kSlots> table{};
    table.fill(-1);
    for (int i = 0; i < kAdifNameCount; ++i) {
        std::size_t slot = Hash(kNames[static_cast<std::size_t>(i)]);
        while (table[slot] >= 0)
            slot = (slot + 1) % kSlots;
        table[slot] = i;
    }
    return table;
}();

}  // namespace

std::string_view NameOf(AdifName name) {
    return kNames[static_cast<std::size_t>(name)];
}

std::optional<AdifName> FindAdifName(std::string_view name) {
    for (std::size_t slot = Hash(name); kTable[slot] >= 0; slot = (slot + 1) % kSlots) {
        // Most files write their names in upper case, as the table has them.
        const std::string_view known = kNames[static_cast<std::size_t>(kTable[slot])];
        if (known == name || SameName(known, name)) {
            return static_cast<AdifName>(kTable[slot]);
        }
    }
    return std::nullopt;
}

}  // namespace kestrel
