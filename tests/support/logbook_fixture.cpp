/*
 * Turns contacts, key rows and deleted-entry lists into the bytes of logbook files, and reads such
 * files back to check them. Contacts are written first; WriteBalancedIndex then reads them from
 * disk, sorts their keys and passes the record numbers through BalancedTree to WriteKeyFile.
 * LogbookFaults goes the other way, comparing the contact file, the index and the deleted-entry
 * list with one another. Record numbers count from 1 throughout, so record r starts at (r - 1)
 * times the record length, and link 0 means no subtree.
 */
#include "support/logbook_fixture.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>

#include "engine/start_values.hpp"
#include "shared/binary_fields.hpp"
#include "shared/call_key.hpp"
#include "shared/data_files.hpp"
#include "shared/key_index.hpp"

namespace kestrel::testing {

namespace {

// Hangs order[low..high] below parent as a subtree: the middle record becomes the node, and the
// two halves follow by recursion. The parent's row must already be in rows, which holds because a
// node is added before its halves are hung.
void Hang(std::vector<KeyRow>& rows, const std::vector<int>& order, int low, int high, int parent,
          char side) {
    if (low > high) return;
    // For an even number of records this takes the lower middle: low 0 and high 3 give 1, leaving
    // one record on the left and two on the right.
    int middle = low + (high - low) / 2;
    int record = order[static_cast<std::size_t>(middle)];
    // This reference is used before the push_back below, which may move the rows and leave it
    // dangling.
    KeyRow& above = *std::find_if(rows.begin(), rows.end(),
                                  [parent](const KeyRow& row) { return row.record == parent; });
    (side == 'L' ? above.left : above.right) = record;
    rows.push_back({record, 0, 0, parent, side});
    Hang(rows, order, low, middle - 1, record, 'L');
    Hang(rows, order, middle + 1, high, record, 'R');
}

}  // namespace

namespace {

// Gives the harness back so that the constructor below can map the drives and call Start within
// its initializer list.
SuiteHarness& WithDrives(SuiteHarness& harness, std::string_view letters) {
    for (char letter : letters)
        harness.MapDrive(letter);
    return harness;
}

}  // namespace

// The members are made in the order of their declaration: the harness must exist before the
// context is started on it and before its folder is passed to the fixture.
RoutineTest::RoutineTest(std::string_view mappedDrives)
    : ctx(WithDrives(harness, mappedDrives).Start()), files(harness.folder.Path()) {
    SetStartValues(ctx.st);
}

std::vector<Contact> RandomContacts(int count, std::uint32_t seed) {
    static const char* const prefixes[] = {"W", "K", "N", "AA", "G", "DL", "JA", "VE", "F", "I"};
    // The numbers of mt19937 are fixed by the standard for a given seed, and the remainders below
    // keep them so; the standard distributions may differ from one library to another.
    std::mt19937 random(seed);
    std::vector<Contact> contacts;
    for (int i = 0; i < count; ++i) {
        std::string call = prefixes[random() % 10];
        call += static_cast<char>('0' + random() % 10);
        // One to three letters after the digit, as in W3AB. Calls can repeat, so a test must not
        // count on distinct ones.
        for (std::uint32_t letters = 1 + random() % 3; letters > 0; --letters)
            call += static_cast<char>('A' + random() % 26);
        contacts.push_back({.call = call});
    }
    return contacts;
}

std::string ContactRecord(const Contact& contact) {
    using namespace contact_record;
    std::string record = RecordWith(kLength, {{kDate, contact.date},
                                              {kStation, contact.call},
                                              {kName, contact.name},
                                              {kState, contact.state},
                                              {kCityLine, contact.city},
                                              {kCountry, contact.country},
                                              {kQslMarks, contact.qsl}});
    // A stated key is taken as it is, even if it does not fit the call. Otherwise BuildCallKey
    // works from the record, so the call must already be in it. With neither, the key stays blank.
    if (!contact.key.empty()) {
        PutField(record, kCallKey, contact.key);
    } else if (!contact.call.empty()) {
        BuildCallKey(record, "");
    }
    return record;
}

std::string RecordWith(std::size_t length,
                       std::vector<std::pair<FieldSpan, std::string_view>> fields) {
    std::string record(length, ' ');
    // Fields are put in the order given, so where two overlap the later one stands.
    for (const auto& [span, text] : fields)
        PutField(record, span, text);
    return record;
}

std::string OwnerRecord(const std::string& colours, const std::string& call) {
    using namespace setup_record;
    std::string record = RecordWith(kLength, {{kOwnerCall, call},
                                              {kLabelHeight, " 8"},
                                              {kLabelWidth, " 33"},
                                              {kLabelFirstLine, " 1"},
                                              {kLabelMargin, "  5"}});
    // Colour i is the two characters from column 2i + 1, counted from 1: in the default text i = 1
    // takes columns 3 and 4, which are " 7".
    for (std::size_t i = 0; i < std::size(kColours); ++i)
        PutField(record, kColours[i], FieldText(colours, 2 * static_cast<int>(i) + 1, 2));
    return record;
}

std::string KeyRecord(const KeyRow& row) {
    std::string bytes;
    SetLink(bytes, KeyLink::Left, static_cast<std::uint32_t>(row.left));
    SetLink(bytes, KeyLink::Right, static_cast<std::uint32_t>(row.right));
    SetLink(bytes, KeyLink::Parent, static_cast<std::uint32_t>(row.parent));
    SetSide(bytes, row.side);
    return bytes;
}

std::string WideKeyFile(const std::vector<KeyRow>& rows) {
    const std::size_t length = kWideKeyFileFormat.RecordLength();
    std::string bytes;
    for (const KeyRow& row : rows) {
        std::string record;
        SetLink(record, KeyLink::Left, row.left, kWideKeyFileFormat);
        SetLink(record, KeyLink::Right, row.right, kWideKeyFileFormat);
        SetLink(record, KeyLink::Parent, row.parent, kWideKeyFileFormat);
        SetSide(record, row.side, kWideKeyFileFormat);
        // The last byte of a record is its balance. It is set after the links and the side, which
        // have brought the record to its length. The header has no balance and gets a blank.
        record.back() = row.record == 1 ? ' ' : '=';
        // The mark goes over the header's left link, so it must be written after SetLink or the
        // link would overwrite it.
        if (row.record == 1) record.replace(0, kWideKeyMark.size(), kWideKeyMark);
        const std::size_t at = static_cast<std::size_t>(row.record - 1) * length;
        // Rows may come in any order, so the file grows to the highest record number met so far,
        // and a later row with a lower number goes into the gap.
        if (bytes.size() < at + length) bytes.resize(at + length, '\0');
        bytes.replace(at, length, record);
    }
    return bytes;
}

namespace {

// Gives the number of levels of the subtree at node, checking each node against the parent and
// side it was reached by. The nodes go into order even when the result is nothing, so order may
// then hold just a part of the tree.
std::optional<int> WideSubtreeLevels(const std::string& keyFile, int node, int parent, char side,
                                     std::vector<int>& order) {
    if (node == 0) return 0;
    const std::size_t length = kWideKeyFileFormat.RecordLength();
    const auto at = static_cast<std::size_t>(node - 1) * length;
    // Record 1 is the header and cannot be a node. An unreadable link comes here as -1 and is
    // refused by the same test.
    if (node < 2 || at + length > keyFile.size()) return std::nullopt;
    const std::string bytes = keyFile.substr(at, length);
    auto link = [&](KeyLink which) {
        return static_cast<int>(ReadLink(bytes, which, kWideKeyFileFormat).value_or(-1));
    };
    // This also stops a link that leads back up the tree: the node it reaches names another
    // parent, so the recursion ends.
    if (link(KeyLink::Parent) != parent || ReadSide(bytes, kWideKeyFileFormat) != side) {
        return std::nullopt;
    }
    const auto left = WideSubtreeLevels(keyFile, link(KeyLink::Left), node, 'L', order);
    // Between its two subtrees, which is what makes order the key order.
    order.push_back(node);
    const auto right = WideSubtreeLevels(keyFile, link(KeyLink::Right), node, 'R', order);
    if (!left || !right || std::abs(*right - *left) > 1) return std::nullopt;
    // Left 1 and right 2 levels must be marked '+', and the subtree then counts 3 levels.
    const char balance = *right > *left ? '+' : (*left > *right ? '-' : '=');
    if (bytes.back() != balance) return std::nullopt;
    return std::max(*left, *right) + 1;
}

}  // namespace

std::optional<int> WideTreeLevels(const std::string& keyFile, std::vector<int>& order) {
    order.clear();
    if (!keyFile.starts_with(kWideKeyMark)) return std::nullopt;
    // The tree hangs from the header's right link, so the root must name parent 1 and side 'R'. A
    // link of 0 is an empty tree of 0 levels.
    const auto root = ReadLink(keyFile.substr(0, kWideKeyFileFormat.RecordLength()), KeyLink::Right,
                               kWideKeyFileFormat);
    if (!root) return std::nullopt;
    return WideSubtreeLevels(keyFile, static_cast<int>(*root), 1, 'R', order);
}

// For {5, 2, 7} record 2 is the root, with 5 on its left and 7 on its right. The rows come out as
// 1, 2, 5, 7: a node before its subtrees, not by record number. An empty list gives the header
// alone, with right link 0.
std::vector<KeyRow> BalancedTree(const std::vector<int>& inKeyOrder) {
    std::vector<KeyRow> rows{{1, 0, 0, 0, ' '}};
    Hang(rows, inKeyOrder, 0, static_cast<int>(inKeyOrder.size()) - 1, 1, 'R');
    return rows;
}

std::vector<int> InKeyOrder(const std::vector<KeyRow>& rows) {
    std::vector<int> order;
    // Looks a row up by its position, so rows must hold record 1 first and leave no gaps, as
    // KeyRows gives them and BalancedTree need not. A link outside the rows makes at() throw.
    auto row = [&rows](int record) -> const KeyRow& {
        return rows.at(static_cast<std::size_t>(record - 1));
    };
    std::function<void(int, int)> walk = [&](int record, int depth) {
        // A path longer than the number of rows must pass a record twice, so the depth limit ends
        // a walk caught in a loop of links.
        if (record == 0 || depth > static_cast<int>(rows.size())) return;
        walk(row(record).left, depth + 1);
        order.push_back(record);
        walk(row(record).right, depth + 1);
    };
    walk(rows.empty() ? 0 : rows.front().right, 0);
    return order;
}

std::string DeletedList(double count, const std::vector<double>& reusable) {
    // The second value counts the whole list, itself and the first value included: a count of 9
    // with reusable {3, 5} gives 9, 4, 3, 5.
    std::string bytes = EncodeMbfDouble(count) + EncodeMbfDouble(2.0 + reusable.size());
    for (double number : reusable)
        bytes += EncodeMbfDouble(number);
    return bytes;
}

void LogbookFixture::WriteContacts(const std::vector<Contact>& contacts) const {
    std::string bytes = RecordWith(contact_record::kLength, {{contact_record::kDate, "06-01-89"}});
    // The default record is record 1, so the first contact becomes record 2.
    for (const Contact& contact : contacts)
        bytes += ContactRecord(contact);
    Write("HCONTACT.DAT", bytes);
}

void LogbookFixture::WriteKeyFile(const std::vector<KeyRow>& rows, std::string_view name) const {
    std::string bytes;
    for (const KeyRow& row : rows) {
        std::size_t at = static_cast<std::size_t>(row.record - 1) * kKeyFileFormat.RecordLength();
        if (bytes.size() < at + kKeyFileFormat.RecordLength()) {
            bytes.resize(at + kKeyFileFormat.RecordLength(), '\0');
        }
        bytes.replace(at, kKeyFileFormat.RecordLength(), KeyRecord(row));
    }
    Write(name, bytes);
}

void LogbookFixture::WriteBalancedIndex() const {
    std::string contacts = Read("HCONTACT.DAT");
    std::vector<std::pair<std::string, int>> keyed;
    const std::size_t length = contact_record::kLength;
    // Starts past the default record, which is not indexed; at = length is record 2. A part of a
    // record at the end of the file is left out.
    for (std::size_t at = length; at + length <= contacts.size(); at += length) {
        std::string_view record(contacts.data() + at, length);
        if (IsEmptyRecord(kContactFile, record)) continue;
        keyed.emplace_back(CallKeyOf(record), static_cast<int>(at / length) + 1);
    }
    // A stable sort keeps equal keys in the order of the file, so the tree is the same for the
    // same contacts.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> order;
    for (const auto& entry : keyed)
        order.push_back(entry.second);
    WriteKeyFile(BalancedTree(order));
}

void LogbookFixture::WriteDeletedList(double count, const std::vector<double>& reusable) const {
    Write("QXDELF01.DAT", DeletedList(count, reusable));
}

void LogbookFixture::Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + Path(name).string());
}

// A file that cannot be opened reads as empty, the same as one without bytes.
std::string LogbookFixture::Read(std::string_view name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string LogbookFixture::Record(std::string_view name, std::size_t length, int r) const {
    std::string bytes = Read(name);
    std::size_t at = static_cast<std::size_t>(r - 1) * length;
    // substr throws for a start past the end, so that case is answered first. A last record cut
    // short comes back at the length it has.
    return at >= bytes.size() ? std::string() : bytes.substr(at, length);
}

std::vector<KeyRow> LogbookFixture::KeyRows(std::string_view name) const {
    std::string bytes = Read(name);
    std::vector<KeyRow> rows;
    // Bytes whose form is not recognised are read with kKeyFileFormat, so a damaged file still
    // gives rows to look at.
    const KeyFileFormat format = KeyFileFormOf(bytes, bytes.size()).value_or(kKeyFileFormat);
    std::size_t length = format.RecordLength();
    for (std::size_t at = 0; at + length <= bytes.size(); at += length) {
        std::string_view record(bytes.data() + at, length);
        auto link = [&](KeyLink which) {
            // The wide header's mark stands where a node's left link is: it has none.
            if (format.wide && at == 0 && which == KeyLink::Left) return 0;
            // An unreadable link becomes -1, which LogbookFaults reports as a link to record -1; 0
            // would pass for a missing subtree.
            return static_cast<int>(ReadLink(record, which, format).value_or(-1));
        };
        rows.push_back({static_cast<int>(at / length) + 1, link(KeyLink::Left),
                        link(KeyLink::Right), link(KeyLink::Parent), ReadSide(record, format)});
    }
    return rows;
}

std::vector<double> LogbookFixture::ListValues(std::string_view name) const {
    std::string bytes = Read(name);
    std::vector<double> values;
    // Each value takes 8 bytes; fewer left over at the end are not read.
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8)
        values.push_back(DecodeMbfDouble(std::string_view(bytes).substr(at, 8)));
    return values;
}

std::vector<std::string> FilesNamedWith(const std::filesystem::path& folder,
                                        std::string_view part) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.find(part) != std::string::npos) names.push_back(std::move(name));
    }
    // A directory is listed in no set order, so the names are sorted to let a test compare them
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Gives the faults as texts, an empty list meaning that the three files agree. The index is walked
// first, its records are then compared with the contact file, and the deleted-entry list is
// checked last.
std::vector<std::string> LogbookFaults(const LogbookFixture& files) {
    std::vector<std::string> faults;
    const std::string contacts = files.Read("HCONTACT.DAT");
    const std::size_t length = contact_record::kLength;
    const int count = static_cast<int>(contacts.size() / length);
    auto record = [&](int r) {
        return std::string_view(contacts).substr(static_cast<std::size_t>(r - 1) * length, length);
    };
    auto empty = [&](int r) { return IsEmptyRecord(kContactFile, record(r)); };

    const std::vector<KeyRow> rows = files.KeyRows();
    std::vector<int> order;
    std::function<void(int, int, char)> walk = [&](int node, int parent, char side) {
        // Once more than ten faults are noted the walk goes no further, which keeps the report of
        // a badly damaged index short.
        if (node == 0 || faults.size() > 10) return;
        if (node < 2 || node > static_cast<int>(rows.size()) || order.size() > rows.size()) {
            faults.push_back("a link to record " + std::to_string(node));
            return;
        }
        const KeyRow& row = rows[static_cast<std::size_t>(node - 1)];
        // A misplaced node is noted but still walked, so its subtrees take part in the later
        // checks.
        if (row.parent != parent || row.side != side) {
            faults.push_back("record " + std::to_string(node) + " does not hang where it is");
        }
        walk(row.left, node, 'L');
        order.push_back(node);
        walk(row.right, node, 'R');
    };
    if (rows.empty()) {
        faults.push_back("no key file header");
    } else {
        walk(rows.front().right, 1, 'R');
    }
    std::vector<int> withCall;
    for (int r = 2; r <= count; ++r) {
        if (!empty(r)) withCall.push_back(r);
    }
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Comparing sorted lists finds a missing contact, a doubled one and an indexed empty record
    // alike: with contacts 2 and 3, an index of 2, 3, 2 sorts to 2, 2, 3 and differs.
    if (sorted != withCall) faults.push_back("the index does not hold each contact once");
    for (std::size_t i = 1; i < order.size(); ++i) {
        // A node past the contact file has no record to read and has already made the comparison
        // above fail.
        if (order[i] > count || order[i - 1] > count) continue;
        // Equal keys may stand next to each other in either order; a fault needs a greater key
        // before a smaller one.
        if (FieldText(record(order[i - 1]), contact_record::kCallKey) >
            FieldText(record(order[i]), contact_record::kCallKey)) {
            faults.push_back("records " + std::to_string(order[i - 1]) + " and " +
                             std::to_string(order[i]) + " out of key order");
        }
    }

    const std::vector<double> list = files.ListValues();
    // The second value is used below as the end of the offered entries, so it must lie between 2
    // and the number of values read. If not, the check ends here.
    if (list.size() < 2 || list[0] != count || list[1] < 2 ||
        list[1] > static_cast<double>(list.size())) {
        faults.push_back("the deleted-entry list does not count the contact file");
        return faults;
    }
    // A second value of 4 offers the entries at positions 2 and 3; values after them are not
    // looked at.
    std::vector<double> offered(list.begin() + 2, list.begin() + static_cast<long>(list[1]));
    for (double number : offered) {
        int r = static_cast<int>(number);
        // The first comparison finds a number with a fraction. The range is tested before empty,
        // which reads the record and needs it to exist.
        if (r != number || r < 2 || r > count || !empty(r)) {
            faults.push_back("the list offers record " + std::to_string(number));
        }
    }
    // Sorting brings equal numbers together, where adjacent_find sees them.
    std::sort(offered.begin(), offered.end());
    if (std::adjacent_find(offered.begin(), offered.end()) != offered.end()) {
        faults.push_back("the list offers a record twice");
    }
    return faults;
}

}  // namespace kestrel::testing
