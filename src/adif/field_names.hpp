#pragma once

#include <optional>
#include <string_view>

// The ADIF fields the logbook maps, and its own fields (APP_KESTREL_...) for what has no
// standard field: a date word, a "D" QSL mark, the award number, and any value that is not in
// a form the standard field takes.
namespace kestrel {

enum class AdifName {
    kCall,
    kQsoDate,
    kTimeOn,
    kTimeOff,
    kFreq,
    kBand,
    kMode,
    kSubmode,
    kTxPower,
    kRstSent,
    kRstReceived,
    kName,
    kAddress,
    kQth,
    kState,
    kCounty,
    kCountry,
    kQslSent,
    kQslReceived,
    kTenTen,
    kComment,
    kNotes,
    kAppDate,
    kAppTimeOn,
    kAppTimeOff,
    kAppFrequency,
    kAppMode,
    kAppPower,
    kAppState,
    kAppCounty,
    kAppQslSent,
    kAppQslReceived,
    kAppTenTen,
    kAppAward,
    kCount
};

inline constexpr int kAdifNameCount = static_cast<int>(AdifName::kCount);

// The field name as written ("CALL", "APP_KESTREL_AWARD").
std::string_view NameOf(AdifName name);

// The field of a name in any case; nullopt for a field the logbook does not map.
std::optional<AdifName> FindAdifName(std::string_view name);

}  // namespace kestrel
