#pragma once

#include <string>
#include <string_view>

#include "platform/clock.hpp"

// When an imported QSO is one the logbook holds already.
namespace kestrel {

// What makes two contact records the same QSO: the call (without blanks, in upper case), the
// date and the time on as the records hold them, and the band of the frequency (none when the
// frequency is blank or in no band). A contact without a day of the calendar or a time of day (a
// date word, no time) has no such identity: all of its bytes but the QSL marks stand for it, so
// that contacts of unknown dates are told apart by what else they hold, and the same file
// imported twice still adds nothing. The identity is written into the string given, so that the
// room of one serves the next.
void QsoIdentity(std::string_view contact, const CivilDate& today, std::string& identity);

}  // namespace kestrel
