#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "adif/adif_record.hpp"
#include "adif/field_names.hpp"
#include "adif/transfer_notes.hpp"
#include "platform/clock.hpp"

// An ADIF record as a contact record of 255 characters, laid out byte for byte as the logbook
// writes one: text left-aligned and padded with blanks, the call-district key built from the
// call, the frequency and the reports as the form stores them. The mapping (ADIF -> positions):
//
//   CALL           Station Worked 27-40, upper case; the key at 124-131 is built from it.
//                  Missing, or not a call sign (letters, digits, "/" and "-"): refused.
//   QSO_DATE       date 1-8, MM-DD-YY (YYYYMMDD; YYYY-MM-DD taken too). Not a date: refused.
//                  A year the two digits do not give back by FullYear is reported. Missing:
//                  APP_KESTREL_DATE (a date word), else blank and reported.
//   TIME_ON        time on 22-25, HHMM (HHMMSS: the seconds dropped). Not a time: refused.
//   TIME_OFF       time off 41-44, the same; not a time: left blank and reported.
//   FREQ           frequency 46-53 in MHz, rounded to the kHz, right-aligned with 3 decimals
//                  ("  14.074"); from 10 GHz as many decimals as fit ("10368.10"), digits lost
//                  reported; 100 THz and more, or what is no number, is reported and left
//                  out (BAND then serves).
//   BAND           checked against FREQ: a FREQ outside the band named (often one in kHz,
//                  14074) is reported and the band's first whole kHz taken. Without FREQ: the
//                  frequency is the band's first whole kHz (20m gives 14.000), counted.
//   MODE, SUBMODE  mode 15-17 by the table of adif/modes.hpp; what it cannot keep is reported.
//   TX_PWR         power 18-21 as text; a number too long is written without trailing zeros.
//   RST_SENT/RCVD  reports 9-11 and 12-14: a whole number right-aligned (" 59", "-10"), other
//                  text left-aligned; longer than 3 cut and reported.
//   NAME           name 132-161.
//   ADDRESS        address 162-191: its lines joined with ", ", a first line equal to NAME
//                  left out.
//   QTH            city line 194-223.
//   STATE          state 192-193 when it is a state of the logbook's table; else reported.
//   CNTY           county 239-253, without its "ST," (which gives the state when STATE is
//                  missing; one that disagrees with STATE is reported, STATE kept).
//   COUNTRY        country 224-238.
//   QSL_SENT/RCVD  marks 254 and 255: Y, N; V (received) is Y; R, Q and I are N, reported.
//                  Missing: what the logbook's add gives, "D" for a station worked before,
//                  else "N".
//   TEN_TEN        10-10 number 111-117.
//   COMMENT        note 54-108; NOTES (its lines joined with "; ") when there is no COMMENT,
//                  else NOTES is left out.
//   APP_KESTREL_AWARD  award number 118-123.
//   APP_KESTREL_DATE, _TIME_ON, _TIME_OFF, _FREQ, _MODE, _POWER, _STATE, _COUNTY, _QSL_SENT,
//   _QSL_RCVD, _TEN_TEN: the logbook's own text of that field, taken only when the standard
//   field (for the frequency: FREQ and BAND) is missing.
//
// A value set right by another field (FREQ by BAND, CNTY by STATE) is given back as the file had
// it in the notes' corrected values. A field of blanks only counts as missing; of fields named
// twice the first counts. Text longer than its field is cut and reported with what was left out.
// Every other field with a value is left out and counted (GRIDSQUARE, QSO_DATE_OFF, DXCC, ...).
// Characters outside ASCII become PC characters where the set has them, else their nearest ASCII
// letters (reported); line ends inside a one-line value join its lines with "; ".
namespace kestrel {

struct ImportSettings {
    CivilDate today;  // for the year rule
    // Whether the logbook (with what the import took in before) holds a contact under this
    // call-district key; asked only for a record without QSL marks.
    std::function<bool(std::string_view callKey)> workedBefore;
};

struct ImportedContact {
    std::string contact;  // 255 characters; empty when the record is refused
    RecordNotes notes;
    // For each field the logbook maps, the field of the record that gave it (the first with a
    // value), nullptr for none: pointers into the record imported.
    std::array<const AdifField*, kAdifNameCount> fields{};
};

ImportedContact ImportContact(const AdifRecord& record, const ImportSettings& settings);

}  // namespace kestrel
