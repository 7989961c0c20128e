/*
 * Turns a call sign into an eight-character key, two for the class and six rotated so the district
 * digit leads. BuildCallKey stores that key in a contact record and CallKeyOf reads it back.
 */
#include "shared/call_key.hpp"

#include "platform/number_text.hpp"
#include "shared/record_layout.hpp"
#include "shared/shared_state.hpp"

namespace kestrel {

namespace {

bool IsUnitedStatesCall(std::string_view call) {
    if (call.empty()) return false;
    if (call[0] == 'K' || call[0] == 'N' || call[0] == 'W') return true;
    std::string_view prefix = call.substr(0, 2);
    return prefix.size() == 2 && prefix >= "AA" && prefix <= "AL";
}

}  // namespace

std::string CallKey(std::string_view call, bool findMode) {
    std::string c(call.substr(0, 6));
    c.resize(6, ' ');
    std::size_t digit = std::string::npos;  // 0-based position of the district digit
    // The third character is tried before the second, so "2E0ABC" is keyed by its 0 and not by its
    // 2.
    if (IsDigitChar(c[2])) {
        digit = 2;
    } else if (IsDigitChar(c[1])) {
        digit = 1;
    } else {
        digit = c.find_first_of("0123456789");
    }
    if (digit != std::string::npos) {
        if (c[digit] == '0') c[digit] = ':';
        if (digit <= 2) {
            // Padding brings the digit to index 2: "W1AW" becomes " W1AW ", and the rotation below
            // gives "1AW  W".
            c = std::string(2 - digit, ' ') + c.substr(0, 4 + digit);
            // A non-letter here is blanked, so "W1AW/4" gets the key of "W1AW".
            if (c[5] < 'A' || c[5] > 'Z') c[5] = ' ';
            c = c.substr(2) + c.substr(0, 2);
        }
    }
    bool unitedStates = IsUnitedStatesCall(call) || (findMode && c.substr(4, 2) == "  ");
    return (unitedStates ? "  " : "F ") + c;
}

std::string CallKeyOf(std::string_view record) {
    return FieldText(record, contact_record::kCallKey);
}

void BuildCallKey(std::string& record, std::string_view modeLetter) {
    std::string call = FieldText(record, contact_record::kStationCall);
    PutField(record, contact_record::kCallKey, CallKey(call, modeLetter == mode_letter::kFind));
}

}  // namespace kestrel
