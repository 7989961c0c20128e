#pragma once

#include <optional>
#include <string>
#include <string_view>

// Files that are not ADI, told apart by their first bytes, so that an export of another form is
// refused by its name instead of being read as a log without QSOs.
namespace kestrel {

// How many of a file's first bytes the checks look at.
inline constexpr std::size_t kFileStartBytes = 4096;

// What the file that begins with these bytes is, when its start shows it is no ADI file: UTF-16
// text (with or without its byte-order mark), binary data (NUL bytes), an ADX file (ADIF's XML
// form) or a Cabrillo log; nullopt when it may be ADI.
std::optional<std::string> NotAdiByItsStart(std::string_view start);

// What a file that gave the reader no ADIF tag at all is, by its start: empty, a table of
// comma-separated values, or text without ADIF fields. A file with a header and no records is
// ADI and not asked about.
std::string NotAdiWithoutTags(std::string_view start);

}  // namespace kestrel
