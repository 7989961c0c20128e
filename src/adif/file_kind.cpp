/*
 * Looks at a file's first bytes and words the reason why it cannot be read as ADI. The raw bytes
 * are tested first, for UTF-16 and then for NULs; the text tests that follow go by the content
 * after a byte-order mark and leading blanks. NotAdiByItsStart may find nothing, while
 * NotAdiWithoutTags has an answer for whatever it is given.
 */
#include "adif/file_kind.hpp"

#include <algorithm>

#include "adif/plain_text.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool StartsWithLetters(std::string_view text, std::string_view upper) {
    // Only text is folded to upper case, so upper has to be passed in capitals already or it
    // matches nothing.
    return text.size() >= upper.size() &&
           std::equal(upper.begin(), upper.end(), text.begin(),
                      [](char u, char c) { return UpperLetter(c) == u; });
}

// The text after a UTF-8 byte-order mark and blanks or line ends.
std::string_view Content(std::string_view start) {
    if (start.substr(0, kUtf8Mark.size()) == kUtf8Mark) start.remove_prefix(kUtf8Mark.size());
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string_view{} : start.substr(first);
}

// Text of two bytes a character: every other byte NUL, the bytes between them not.
bool LooksLikeUtf16(std::string_view start) {
    std::size_t pairs = start.size() / 2;
    if (pairs < 2) return false;
    std::size_t nulFirst = 0;
    std::size_t nulSecond = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const bool first = start[2 * i] == '\0';
        const bool second = start[2 * i + 1] == '\0';
        if (first && !second) ++nulFirst;
        if (second && !first) ++nulSecond;
    }
    // Nine pairs in ten are enough, so a few characters with no NUL byte do not hide the form: of
    // 10 pairs, 9 with their NUL on the same side pass and 8 do not.
    return std::max(nulFirst, nulSecond) * 10 >= pairs * 9;
}

}  // namespace

std::optional<std::string> NotAdiByItsStart(std::string_view start) {
    const std::string_view mark = start.substr(0, 2);
    // This has to come before the NUL test below, which would call UTF-16 text binary data.
    if (mark == "\xFF\xFE" || mark == "\xFE\xFF" || LooksLikeUtf16(start)) {
        return "it is UTF-16 text; save it as UTF-8 or ASCII to read it";
    }
    if (start.find('\0') != std::string_view::npos) return "it holds binary data (NUL bytes)";
    const std::string_view content = Content(start);
    if (StartsWithLetters(content, "<?XML") || StartsWithLetters(content, "<ADX")) {
        return "it is an ADX file (the XML form of ADIF); export the log as ADI (.adi) to read "
               "it";
    }
    if (StartsWithLetters(content, "START-OF-LOG:")) {
        return "it is a Cabrillo contest log; export the log as ADI (.adi) to read it";
    }
    return std::nullopt;
}

std::string NotAdiWithoutTags(std::string_view start) {
    const std::string_view content = Content(start);
    if (content.empty()) return "it is empty";
    const std::string_view line = content.substr(0, content.find_first_of("\r\n"));
    if (std::count(line.begin(), line.end(), ',') >= 2 ||
        std::count(line.begin(), line.end(), ';') >= 2) {
        return "it looks like a table of comma-separated values (CSV), which holds no ADIF field";
    }
    return "it holds no ADIF field (<NAME:LENGTH>data)";
}

}  // namespace kestrel
