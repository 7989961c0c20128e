// The value conversions between ADIF and the logbook's fields: dates and the year rule, times,
// frequencies and bands, modes, characters.
#include <gtest/gtest.h>

#include "adif/char_set.hpp"
#include "adif/dates_times.hpp"
#include "adif/decimal.hpp"
#include "adif/frequency.hpp"
#include "adif/modes.hpp"

namespace kestrel {
namespace {

// Two digits take the latest year with that ending that is not after today's year: 26 in 2025
// would be 2026, so it goes back a century to 1926, and 90 in 1989 gives 1890. The current year
// itself is allowed, as 25 in 2025 shows.
TEST(AdifDates, TwoDigitYearsAreTheLatestNotAfterThisYear) {
    struct Case {
        int digits;
        int todayYear;
        int year;
    } cases[] = {
        {25, 2025, 2025}, {26, 2025, 1926}, {99, 2025, 1999}, {0, 2025, 2000},
        {0, 2000, 2000},  {99, 2000, 1999}, {88, 1989, 1988}, {90, 1989, 1890},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FullYear(c.digits, {c.todayYear, 6, 1}), c.year)
            << c.digits << " in " << c.todayYear;
    }
}

// The logbook's MM-DD-YY must match exactly, with hyphens and two digits in each part; words,
// blanks, slashes and impossible days give no ADIF date at all.
TEST(AdifDates, LogbookDatesBecomeAdifDates) {
    const CivilDate today{2025, 6, 1};
    struct Case {
        const char* contact;
        const char* adif;  // "" for none
    } cases[] = {
        {"01-05-23", "20230105"}, {"12-31-99", "19991231"}, {"06-30-25", "20250630"},
        {"12-31-25", "20251231"},  // later in this year is still this year
        {"01-01-26", "19260101"}, {"02-29-24", "20240229"}, {"02-29-00", "20000229"},
        {"02-29-23", ""},         {"13-01-88", ""},         {"00-10-88", ""},
        {"UNKNOWN ", ""},         {"DNA     ", ""},         {"        ", ""},
        {"1-5-88  ", ""},         {"01/05/88", ""},
    };
    for (const Case& c : cases) {
        std::optional<std::string> adif = AdifDate(c.contact, today);
        EXPECT_EQ(adif.value_or(""), c.adif) << c.contact;
    }
    // The day is checked against the full year, after the century is chosen: against 2025 the 00
    // is 2000, a leap year, while against 1999 it is 1900 and 29 February does not exist.
    EXPECT_EQ(AdifDate("02-29-00", {1999, 1, 1}), std::nullopt) << "1900 was no leap year";
}

// Separators are taken when both are there, as hyphens or slashes; 2023-0105 with just one is
// refused. The logbook's form keeps two digits of the year.
TEST(AdifDates, AdifDatesBecomeLogbookDates) {
    struct Case {
        const char* adif;
        const char* contact;  // "" when it is not a date
    } cases[] = {
        {"20230105", "01-05-23"},   {"19991231", "12-31-99"}, {"2023-01-05", "01-05-23"},
        {"2023/01/05", "01-05-23"}, {"20240229", "02-29-24"}, {"20230229", ""},
        {"20231301", ""},           {"2023015", ""},          {"202301050", ""},
        {"2023-0105", ""},          {"abcdefgh", ""},         {"", ""},
    };
    for (const Case& c : cases) {
        std::optional<CivilDate> date = ReadAdifDate(c.adif);
        EXPECT_EQ(date ? ContactDateText(*date) : "", c.contact) << c.adif;
    }
}

// The seconds are cut off, not rounded, so 235959 stays 2359. They must still be valid: 123460 is
// refused although its last two digits would be dropped.
TEST(AdifTimes, TakesHhmmAndHhmmssAndDropsTheSeconds) {
    struct Case {
        const char* adif;
        const char* contact;  // "" when it is not a time
    } cases[] = {
        {"1234", "1234"},     {"123456", "1234"}, {"0000", "0000"},
        {"2359", "2359"},     {"235959", "2359"}, {"12:34", "1234"},
        {"12:34:56", "1234"}, {"2400", ""},       {"1260", ""},
        {"123460", ""},       {"930", ""},        {"12345", ""},
        {"12.34", ""},        {"ab12", ""},       {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContactTime(c.adif).value_or(""), c.contact) << c.adif;
    }
    EXPECT_TRUE(IsAdifTime("0930"));
    EXPECT_FALSE(IsAdifTime("2400")) << "the form takes it, ADIF does not";
    EXPECT_FALSE(IsAdifTime("    "));
}

TEST(AdifTimes, ALogbookTimeGoesOutAsItIsWhenADIFTakesIt) {
    struct Case {
        const char* contact;
        bool adif;
    } cases[] = {
        {"0000", true},  {"2359", true},  {"0930", true},   {"2400", false},
        {"1260", false}, {"930 ", false}, {" 930", false},  {"12:3", false},
        {"ab12", false}, {"123", false},  {"12345", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAdifTime(c.contact), c.adif) << c.contact;
}

// The field is eight characters wide, and the decimals give way as the whole part grows: three up
// to 9999, then 10368.10, 241000.0 and 7500000 with no point. Nine digits before the point have no
// room, so there is no field.
TEST(AdifFrequency, FitsTheFieldAsTheFormStoresIt) {
    struct Case {
        const char* mhz;
        const char* field;  // "" when it does not fit
        // Set when digits of a kHz or more are dropped for lack of room. 14.074123 loses digits
        // below a kHz and is not marked; 10368.1234 loses its 3 kHz digit in 10368.12 and is.
        bool lost;
    } cases[] = {
        {"14.074", "  14.074", false},    {"14.25", "  14.250", false},
        {"7", "   7.000", false},         {"14.074123", "  14.074", false},  // below a kHz
        {"14.0745", "  14.075", false},   {"0.1357", "   0.136", false},
        {".5", "   0.500", false},        {"0001.8", "   1.800", false},
        {"9999.9996", "10000.00", false}, {"1296.1", "1296.100", false},
        {"10368.1", "10368.10", false},   {"10368.1234", "10368.12", true},
        {"241000", "241000.0", false},    {"7500000", " 7500000", false},
        {"12345678.4", "12345678", true}, {"123456789", "", false},
    };
    for (const Case& c : cases) {
        std::optional<Decimal> mhz = ReadDecimal(c.mhz);
        ASSERT_TRUE(mhz) << c.mhz;
        // The decimals have to suit the rounded number: 9999.9996 rounds up to 10000, which has
        // five digits before the point and so gets two decimals, not three.
        std::optional<FrequencyField> field = FrequencyFieldText(*mhz);
        EXPECT_EQ(field ? field->text : "", c.field) << c.mhz;
        if (field) {
            EXPECT_EQ(field->lost, c.lost) << c.mhz;
        }
    }
}

TEST(AdifFrequency, ReadsDecimalNumbersOnly) {
    EXPECT_EQ(ReadDecimal(" 14.074 ")->Text(), "14.074");
    EXPECT_EQ(ReadDecimal("14,074")->Text(), "14.074") << "a comma as the point";
    EXPECT_EQ(ReadDecimal(".136")->Text(), "0.136");
    EXPECT_EQ(ReadDecimal("14.")->Text(), "14");
    EXPECT_EQ(ReadDecimal("100")->Value(), 100);
    for (const char* text : {"", " ", ".", "-14.0", "+14", "14.0.1", "14 074", "1e6", "abc"})
        EXPECT_FALSE(ReadDecimal(text)) << text;
}

// Two readers of the same syntax are held to the same answer, for refused text as well as for
// leading zeros, a comma or a missing side of the point.
TEST(AdifFrequency, PiecesOfTheTextGiveTheSameNumber) {
    for (const char* text : {"  14.074", "14,074", ".136", ",5", "14.", "0", "000", "00.50", "007",
                             "1296.100", " 5 ", "", ".", "14.0.1", "1 2", "-1", "14,0,"}) {
        const std::optional<Decimal> number = ReadDecimal(text);
        const std::optional<DecimalPieces> pieces = ReadDecimalPieces(text);
        ASSERT_EQ(pieces.has_value(), number.has_value()) << text;
        if (!number) continue;
        std::string room;
        EXPECT_EQ(DecimalText(*pieces, room), number->Text()) << text;
        EXPECT_EQ(pieces->whole, number->whole) << text;
        EXPECT_EQ(pieces->fraction, number->fraction) << text;
    }
}

// Band edges belong to the band: 14.35 is still 20m and 14.351 is in none. Where 6m and 5m meet,
// 54.0 goes to 6m and 54.0005 to 5m.
TEST(AdifBands, FindsTheBandOfAFrequencyAndTheFrequencyOfABand) {
    struct Case {
        double mhz;
        const char* band;  // "" for none
    } cases[] = {
        {0.136, "2190m"}, {1.8, "160m"},  {2.0, "160m"},   {3.7, "80m"},     {7.074, "40m"},
        {14.0, "20m"},    {14.35, "20m"}, {14.351, ""},    {50.313, "6m"},   {54.0, "6m"},
        {54.0005, "5m"},  {144.3, "2m"},  {432.1, "70cm"}, {10368.1, "3cm"}, {0.1, ""},
        {0, ""},          {8000000, ""},
    };
    for (const Case& c : cases) {
        const Band* band = BandOf(c.mhz);
        EXPECT_EQ(band ? band->name : "", c.band) << c.mhz;
    }
    ASSERT_NE(FindBand("20M"), nullptr);
    EXPECT_EQ(FindBand("20M")->name, "20m");
    EXPECT_EQ(FindBand("70CM")->name, "70cm");
    EXPECT_EQ(FindBand("20 m"), nullptr);
    for (const char* name : {"2190m", "5m", "20m", "3cm", "submm"}) {
        const Band* band = FindBand(name);
        ASSERT_NE(band, nullptr) << name;
        // Goes through the eight-character field, since rounding to its width could push a
        // frequency near an edge out of the band.
        std::optional<FrequencyField> field = FrequencyFieldText(*ReadDecimal(band->inside));
        ASSERT_TRUE(field) << name;
        EXPECT_EQ(BandOf(ReadDecimal(field->text)->Value()), band)
            << name << ": the frequency of a bare BAND lies in it";
    }
}

TEST(AdifModes, EveryCodeGoesOutAndComesBackAsItself) {
    for (std::string_view code :
         {"AM",  "ATV", "CW",  "PCW", "FM",  "FT8", "HEL", "JT4", "JT6", "JT9", "MFS", "FT4",
          "JS8", "FST", "Q65", "CON", "FSK", "MSK", "OLI", "PKT", "PSK", "ROS", "RTT", "SSB",
          "USB", "LSB", "SST", "WSP", "DIG", "DMR", "DST", "C4F", "FRE", "M17"}) {
        const ModeRow* row = FindModeCode(std::string(code) + "  ");
        ASSERT_NE(row, nullptr) << code;
        // The row's ADIF mode and submode are read back, so two codes sharing one pair would fail
        // here: one of them would return as the other.
        LogbookMode back = ModeFromAdif(row->mode, row->submode);
        EXPECT_EQ(back.code, code) << row->mode << "/" << row->submode;
        EXPECT_EQ(back.note, "") << code;
    }
    EXPECT_EQ(FindModeCode("XYZ"), nullptr);
    EXPECT_EQ(FindModeCode("cw "), nullptr) << "the logbook keeps codes in upper case";
}

// The noted column separates accepted shortenings from losses: PSK31 kept as PSK passes silently,
// QPSK63 kept as PSK is noted. A submode that does not belong to its mode, such as USB under CW,
// is passed over with a note, and the unknown VARA keeps its first three letters.
TEST(AdifModes, ReadsModesAsFilesWriteThem) {
    struct Case {
        const char* mode;
        const char* submode;
        const char* code;
        bool noted;
    } cases[] = {
        {"SSB", "USB", "USB", false},
        {"ssb", "lsb", "LSB", false},
        {"SSB", "", "SSB", false},
        {"USB", "", "USB", false},  // a submode written as the mode
        {"FT4", "", "FT4", false},
        {"JS8", "", "JS8", false},
        {"MFSK", "FT4", "FT4", false},
        {"PSK31", "", "PSK", false},
        {"PSK", "PSK31", "PSK", false},
        {"PSK", "QPSK63", "PSK", true},
        {"RTTY", "", "RTT", false},
        {"olivia", "", "OLI", false},
        {"JT65", "JT65A", "JT6", false},
        {"DIGITALVOICE", "DMR", "DMR", false},
        {"", "FT4", "FT4", false},
        {"SSB", "XYZ", "SSB", true},
        {"CW", "USB", "CW", true},
        {"T10", "", "T10", false},
        {"VARA", "", "VAR", true},
        {"FST4W", "", "MFS", true},
    };
    for (const Case& c : cases) {
        LogbookMode kept = ModeFromAdif(c.mode, c.submode);
        EXPECT_EQ(kept.code, c.code) << c.mode << "/" << c.submode;
        EXPECT_EQ(!kept.note.empty(), c.noted) << c.mode << "/" << c.submode << ": " << kept.note;
    }
    EXPECT_EQ(ModeFromAdif("VARA", "").note, "MODE VARA is not in the mode table; kept as VAR");
}

// Valid UTF-8 is read as such and other bytes as single characters: in "\xC3(" the bracket cannot
// continue a sequence, so \xC3 stands for Ã by itself and becomes A.
TEST(AdifCharacters, TakesUtf8AndLatin1IntoThePcSet) {
    struct Case {
        const char* adif;
        const char* logbook;
        // Characters outside ASCII that the set has come first, replaced ones second, counted by
        // character and not by byte: the four bytes of the two Cyrillic letters give {0, 2}.
        CharacterCounts counts;
    } cases[] = {
        {"Bob", "Bob", {0, 0}},
        {"Jos\xC3\xA9", "Jos\x82", {1, 0}},      // UTF-8 é, which the PC set has
        {"Jos\xE9", "Jos\x82", {1, 0}},          // Latin-1 é
        {"M\xC3\xBCller", "M\x81ller", {1, 0}},  // ü
        {"Stra\xC3\x9F"
         "e",
         "Stra\xE1"
         "e",
         {1, 0}},                             // ß
        {"\xC5\x81ukasz", "Lukasz", {0, 1}},  // Ł: not in the set
        {"J\xC3\xB8rgen", "Jorgen", {0, 1}},  // ø
        {"\xD0\x98\xD0\xB2", "??", {0, 2}},   // Cyrillic
        {"\x9A"
         "a",
         "sa",
         {0, 1}},  // Windows-1252 š
        {"a\tb\x01"
         "c",
         "a b c",
         {0, 2}},                 // control characters
        {"\xC3(", "A(", {0, 1}},  // not UTF-8: Latin-1 Ã, which the set lacks
    };
    for (const Case& c : cases) {
        CharacterCounts counts;
        EXPECT_EQ(LogbookText(c.adif, counts), c.logbook) << c.adif;
        EXPECT_EQ(counts, c.counts) << c.adif;
    }
}

// The count is of characters replaced, not of letters written: \xE1 becomes ss and counts once,
// while \x91 and \x94 become ae and o and count as two.
TEST(AdifCharacters, WritesPcCharactersAsTheirNearestAscii) {
    struct Case {
        // A std::string and not a C string, because the row with a NUL in the middle needs its
        // length of 3 given.
        std::string logbook;
        const char* ascii;
        int replaced;
    } cases[] = {
        {"Bob", "Bob", 0},
        {"Jos\x82", "Jose", 1},
        {"Stra\xE1"
         "e",
         "Strasse", 1},
        {"\x8E"
         "ke",
         "Ake", 1},
        {"\x91"
         "r\x94",
         "aero", 2},
        {"a\xB0"
         "b",
         "a?b", 1},
        {{"a\0b", 3}, "a b", 1},
        {"\x01", "?", 1},
    };
    for (const Case& c : cases) {
        CharacterCounts counts;
        EXPECT_EQ(AsciiText(c.logbook, counts), c.ascii) << c.logbook;
        EXPECT_EQ(counts.replaced, c.replaced) << c.logbook;
        EXPECT_EQ(counts.taken, 0);
    }
    EXPECT_EQ(NearestAscii(U'\u00D8'), "O");
    EXPECT_EQ(NearestAscii(U'\u0153'), "oe");
    // A character with no near letter gives empty text and not a question mark, so the caller has
    // to pick the substitute.
    EXPECT_EQ(NearestAscii(U'\u2500'), "");
}

}  // namespace
}  // namespace kestrel
