#pragma once

#include <string>
#include <string_view>

namespace kestrel {

// The call-district sort key of a call sign: a class of two blanks for a United States call
// (first letter K, N or W, or a prefix from AA to AL) and "F " for others, then the first six
// characters rearranged as district digit ("0" written as ":" so that it sorts after 9), suffix
// and prefix. A call whose digit stands in position 4 or later keeps its order. While finding
// (findMode), a call typed without its prefix keeps the United States class, so that district
// and suffix find the contact under any prefix.
std::string CallKey(std::string_view call, bool findMode);

// The call-district key a contact record holds.
std::string CallKeyOf(std::string_view record);

// Puts the key of the call sign of a contact record (the first six characters of Station
// Worked) into the record's call-district key.
void BuildCallKey(std::string& record, std::string_view modeLetter);

}  // namespace kestrel
