#pragma once

#include <string_view>

#include "adif/adif_record.hpp"
#include "adif/transfer_notes.hpp"
#include "platform/clock.hpp"

// The ADIF fields of a contact record, the way back of adif/contact_import.hpp: importing what
// is written here gives the same 255 bytes again (for values in the forms the logbook writes;
// text outside ASCII comes back as its ASCII letters). Standard fields come first, in this
// order, each only when its place holds a value it can carry:
//
//   CALL           Station Worked, without blanks around it
//   QSO_DATE       a valid MM-DD-YY, its year by FullYear (else APP_KESTREL_DATE: a date word)
//   TIME_ON/_OFF   HHMM from 0000 to 2359 (else APP_KESTREL_TIME_ON/_OFF)
//   FREQ, BAND     a frequency above 0 (else APP_KESTREL_FREQ); BAND from the band table
//   MODE, SUBMODE  a code of the mode table (else APP_KESTREL_MODE)
//   TX_PWR         a number (else APP_KESTREL_POWER, such as "100W" or "QRP")
//   RST_SENT/RCVD  the reports, without blanks around them
//   NAME, ADDRESS, QTH (the city line), COUNTRY
//   STATE          a state of the logbook's table (else APP_KESTREL_STATE)
//   CNTY           "ST,County" for a contact in a state of the table (else APP_KESTREL_COUNTY:
//                  the text at 239-253 of a foreign contact, or one already naming its state)
//   QSL_SENT/RCVD  Y or N (else APP_KESTREL_QSL_SENT/_RCVD: "D", which ADIF has no value for)
//   TEN_TEN        digits (else APP_KESTREL_TEN_TEN)
//   COMMENT        the note
// then the APP_KESTREL_ fields, APP_KESTREL_AWARD among them (the award number), which carry
// their field's text as it stands (blanks before it kept). The call-district key is not written: it
// comes from the call. Characters outside ASCII are written as their nearest ASCII letters,
// reported and counted.
namespace kestrel {

struct ExportSettings {
    CivilDate today;  // for the year rule
};

// The fields of one contact to the sink (a writer: then EndRecord), and what was changed on the
// way. For a contact; the caller leaves out the default record and deleted records, writes
// them in date-and-time order (ContactDateValue with the same today orders as FullYear reads)
// and puts the entry number into the notes' place.
RecordNotes ExportContact(std::string_view contact, const ExportSettings& settings,
                          AdifFieldSink& sink);

}  // namespace kestrel
