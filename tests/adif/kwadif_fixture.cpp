/*
 * Builds logbooks and ADI texts for the kwadif tests, runs the command inside the test process and
 * reads back what it left. A test writes a logbook and an input file, calls the run with its
 * arguments, then compares status, captured output and the files' bytes. The folder, file helper
 * and fixed clock belong to the fixture and are shared by these steps.
 */
#include "kwadif_fixture.hpp"

#include <cstdio>
#include <sstream>

#include "adif/kwadif_command.hpp"
#include "shared/call_key.hpp"
#include "shared/data_files.hpp"

namespace kestrel::testing {

namespace cr = contact_record;

// Fields go in after the defaults, so a caller can replace the call, date or marks. The key is
// built last, from the call that finally stands there.
std::string ContactWith(const Placed& fields) {
    std::string contact(cr::kLength, ' ');
    PutField(contact, cr::kStation, "W1AW");
    PutField(contact, cr::kDate, "01-05-24");
    PutField(contact, cr::kQslMarks, "NN");
    for (const auto& [span, text] : fields)
        PutField(contact, span, text);
    BuildCallKey(contact, "A");
    return contact;
}

std::string AdiText(const std::vector<std::string>& records) {
    std::string text = "test file\n<ADIF_VER:5>3.1.4<EOH>\n";
    for (const std::string& record : records)
        text += record + "<EOR>\n";
    return text;
}

// The tags carry fixed lengths, so each number must keep its width: days stay within 1 to 28 and
// the frequency's tail within 100 to 999. For i = 275 the QSO is K5BBX on 20231024 at 111100, on
// 14.074375. Calls repeat after 6760.
std::string ManyQsos(int count) {
    std::string text = "<adif_ver:5>3.1.4\n<eoh>\n";
    char qso[200];
    for (int i = 0; i < count; ++i) {
        // Calls of ten districts, and dates and times that set apart those that repeat.
        std::snprintf(qso, sizeof qso,
                      "<call:5>K%d%c%cX <qso_date:8>2023%02d%02d <time_on:6>%02d%02d00 <band:3>20m "
                      "<mode:3>FT8 <freq:9>14.074%03d <gridsquare:4>FN31 <rst_sent:3>-10 <eor>\n",
                      i % 10, 'A' + i / 10 % 26, 'A' + i / 260 % 26, 1 + i / 28 % 12, 1 + i % 28,
                      i % 24, i / 24 % 60, 100 + i % 900);
        text += qso;
    }
    return text;
}

KwadifRun KwadifTest::RunIn(const std::filesystem::path& logbook,
                            const std::vector<std::string>& args,
                            const std::filesystem::path& layouts) {
    std::ostringstream out;
    std::ostringstream err;
    Drives::Config config{logbook, {}, layouts};
    const int status = RunKwadif(args, config, clock, out, err, false);
    return {status, out.str(), err.str()};
}

// Record 1 is the default record, so contacts[0] becomes record 2. The number of a deleted record
// is taken after its blanks are appended: an empty contacts[1] is listed as 3. The list's first
// value counts the default record too.
void KwadifTest::WriteLogbook(const std::vector<std::string>& contacts) {
    std::string bytes = RecordWith(cr::kLength, {{cr::kDate, "06-01-89"}});
    std::vector<double> deleted;
    for (const std::string& contact : contacts) {
        bytes += contact.empty() ? std::string(cr::kLength, ' ') : contact;
        if (contact.empty()) deleted.push_back(static_cast<double>(bytes.size() / cr::kLength));
    }
    files.Write("HCONTACT.DAT", bytes);
    files.WriteBalancedIndex();
    files.WriteDeletedList(static_cast<double>(contacts.size() + 1), deleted);
}

std::string KwadifTest::WriteFile(std::string_view name, std::string_view text) const {
    files.Write(name, text);
    return files.Path(name).string();
}

std::vector<std::string> KwadifTest::Snapshot() const {
    return {files.Read("HCONTACT.DAT"), files.Read("HCONTACT.KEY"), files.Read("QXDELF01.DAT")};
}

std::vector<std::string> KwadifTest::Contacts() const {
    const std::string bytes = files.Read("HCONTACT.DAT");
    std::vector<std::string> contacts;
    // Starts one record in, past the default record; a file holding no more than that gives an
    // empty result, and an incomplete record at the end is not read.
    for (std::size_t at = cr::kLength; at + cr::kLength <= bytes.size(); at += cr::kLength) {
        std::string record = bytes.substr(at, cr::kLength);
        if (!IsEmptyRecord(kContactFile, record)) contacts.push_back(std::move(record));
    }
    return contacts;
}

}  // namespace kestrel::testing
