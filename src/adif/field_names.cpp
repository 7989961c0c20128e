#include "adif/field_names.hpp"

#include <algorithm>
#include <array>
#include <utility>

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

using Entry = std::pair<std::string_view, AdifName>;

const std::array<Entry, kAdifNameCount>& SortedNames() {
    static const std::array<Entry, kAdifNameCount> sorted = [] {
        std::array<Entry, kAdifNameCount> entries;
        for (int i = 0; i < kAdifNameCount; ++i)
            entries[static_cast<std::size_t>(i)] = {kNames[static_cast<std::size_t>(i)],
                                                    static_cast<AdifName>(i)};
        std::sort(entries.begin(), entries.end());
        return entries;
    }();
    return sorted;
}

}  // namespace

std::string_view NameOf(AdifName name) {
    return kNames[static_cast<std::size_t>(name)];
}

std::optional<AdifName> FindAdifName(std::string_view upperName) {
    const auto& sorted = SortedNames();
    auto at =
        std::lower_bound(sorted.begin(), sorted.end(), upperName,
                         [](const Entry& entry, std::string_view n) { return entry.first < n; });
    if (at == sorted.end() || at->first != upperName) return std::nullopt;
    return at->second;
}

}  // namespace kestrel
