#include "adif/adif_export.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <streambuf>
#include <thread>
#include <vector>

#include "adif/adif_writer.hpp"
#include "adif/contact_export.hpp"
#include "adif/dates_times.hpp"
#include "adif/extension_fields.hpp"
#include "adif/kwadif_status.hpp"
#include "adif/logbook_copy.hpp"
#include "adif/ordered_batches.hpp"
#include "adif/plain_text.hpp"
#include "platform/file_error.hpp"
#include "platform/file_replace.hpp"
#include "shared/contact_date.hpp"
#include "shared/data_files.hpp"
#include "shared/field_store.hpp"
#include "shared/own_files.hpp"
#include "shared/record_layout.hpp"
#include "shared/setup_record.hpp"

namespace kestrel {

namespace {

namespace cr = contact_record;

// Where a contact goes in the file: by date number, then time on as its text (HHMM sorts as
// the time of day), then its place in the contact file; packed into two numbers that compare
// as the three do, so that the sort compares numbers only.
struct ExportOrder {
    std::uint64_t date;          // the date number, its order kept
    std::uint64_t timeAndIndex;  // the time's four bytes, then the place
    std::uint32_t Index() const { return static_cast<std::uint32_t>(timeAndIndex); }
    friend bool operator<(const ExportOrder& a, const ExportOrder& b) {
        return a.date != b.date ? a.date < b.date : a.timeAndIndex < b.timeAndIndex;
    }
};

// A number whose order is that of the date number's: the bits of a double turned so that they
// compare as unsigned numbers (its sign bit set for the positive ones, all bits flipped for
// the negative ones), -0 taken as 0.
std::uint64_t DateKey(double date) {
    const auto bits = std::bit_cast<std::uint64_t>(date + 0.0);
    return bits >> 63 != 0 ? ~bits : bits | std::uint64_t{1} << 63;
}

std::uint64_t TimeAndIndex(std::string_view time, std::size_t index) {
    static_assert(cr::kTimeOn.length == 4, "the time and the place share 64 bits");
    std::uint64_t packed = 0;
    for (char c : time)
        packed = packed << 8 | static_cast<unsigned char>(c);
    return packed << 32 | index;
}

// The export's work is shared by this many threads: more would cost memory for little.
std::size_t Threads() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

// Whether the contact's date lies between the request's bounds; one without a date of the
// calendar lies between none.
bool InRange(std::string_view record, const ExportRequest& request, const CivilDate& today) {
    if (!request.since && !request.until) return true;
    const std::optional<AdifDateText> date =
        AdifDateOf(record.substr(cr::kDate.Offset(), cr::kDate.length), today);
    return date && (!request.since || date->View() >= *request.since) &&
           (!request.until || date->View() <= *request.until);
}

// The keys of the contacts to be written among the records from first to end, sorted.
std::vector<ExportOrder> SortedKeys(const StoredContacts& contacts, std::size_t first,
                                    std::size_t end, const ExportRequest& request,
                                    const CivilDate& today) {
    std::vector<ExportOrder> keys;
    keys.reserve(end - first);
    for (std::size_t index = first; index < end; ++index) {
        const std::string_view record = contacts.Record(index);
        if (IsEmptyRecord(kContactFile, record) || !InRange(record, request, today)) continue;
        keys.push_back(
            {DateKey(ContactDateValue(record.substr(cr::kDate.Offset(), cr::kDate.length), today)),
             TimeAndIndex(record.substr(cr::kTimeOn.Offset(), cr::kTimeOn.length), index)});
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The places of the contacts to be written, in the order they are written in. Each thread
// sorts the keys of a stretch of the file; the stretches are merged (every key differs, so the
// order is the one sort's).
std::vector<std::uint32_t> ContactsInOrder(const StoredContacts& contacts,
                                           const ExportRequest& request, const CivilDate& today) {
    const std::size_t stretches = Threads();
    OrderedBatches<std::vector<ExportOrder>> sorting(stretches, stretches, [&](std::size_t i) {
        return SortedKeys(contacts, contacts.Size() * i / stretches,
                          contacts.Size() * (i + 1) / stretches, request, today);
    });
    std::vector<std::vector<ExportOrder>> sorted;
    std::size_t count = 0;
    while (!sorting.Done()) {
        sorted.push_back(sorting.Next());
        count += sorted.back().size();
    }
    std::vector<std::uint32_t> places;
    places.reserve(count);
    std::vector<std::size_t> next(sorted.size(), 0);
    while (places.size() < count) {
        std::size_t least = sorted.size();
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (next[i] < sorted[i].size() &&
                (least == sorted.size() || sorted[i][next[i]] < sorted[least][next[least]]))
                least = i;
        }
        places.push_back(sorted[least][next[least]++].Index());
    }
    return places;
}

// What the contacts carry beside their records: the store's fields by record number, and the
// owner's call for STATION_CALLSIGN.
struct Extensions {
    // The store's fields of the copy (a damaged store told by its reading: the contacts go out
    // without its fields), and the owner's call of its set-up when it has one.
    explicit Extensions(LogbookCopy& copy) : fields(std::move(copy.store.entries)) {
        if (copy.setup)
            stationCall = std::string(Trimmed(FieldText(*copy.setup, setup_record::kOwnerCall)));
    }

    // The store's entry of the contact at index, if it has one.
    const StoreEntries::Entry* EntryOf(std::size_t index) const {
        return fields.Find(index + 2);  // record 1 is the default record
    }

    StoreEntries fields;
    std::string stationCall;
};

// The store's bodies of the contacts at places, read on the calling thread: the store reads its
// file as entries are asked for.
StoreBodies BodiesOf(const Extensions& extensions, std::span<const std::uint32_t> places) {
    std::vector<const StoreEntries::Entry*> entries;
    if (!extensions.fields.Empty()) {
        entries.reserve(places.size());
        for (const std::uint32_t index : places)
            entries.push_back(extensions.EntryOf(index));
    }
    return extensions.fields.Bodies(entries);
}

// The user field definitions the contacts to be written use, the first of each name in their
// order. The store is walked once in record order, a stretch at a time read in the order of the
// file, for the few entries that hold a definition; only theirs are decoded.
std::vector<StoredField> UserDefinitions(const StoredContacts& contacts,
                                         const std::vector<std::uint32_t>& order,
                                         const Extensions& extensions) {
    std::vector<StoredField> definitions;
    if (extensions.fields.Empty()) return definitions;
    const std::vector<StoreEntries::Entry>& all = extensions.fields.All();
    std::vector<bool> defines(contacts.Size(), false);
    bool any = false;
    constexpr std::size_t kStretch = 4096;  // entries read at a time
    std::vector<const StoreEntries::Entry*> stretch;
    for (std::size_t first = 0; first < all.size(); first += kStretch) {
        stretch.clear();
        for (std::size_t i = first; i < std::min(all.size(), first + kStretch); ++i)
            if (all[i].record >= 2 && all[i].record - 2 < contacts.Size())
                stretch.push_back(&all[i]);
        const StoreBodies bodies = extensions.fields.Bodies(stretch);
        for (std::size_t i = 0; i < stretch.size(); ++i) {
            if (!HoldsFieldNamed(bodies.Body(i), kUserDefinitionName)) continue;
            defines[stretch[i]->record - 2] = true;
            any = true;
        }
    }
    if (!any) return definitions;
    std::set<std::string> names;
    for (const std::uint32_t index : order) {
        if (!defines[index]) continue;
        for (const StoredField& field : extensions.fields.Fields(*extensions.EntryOf(index)))
            if (field.name == kUserDefinitionName && names.insert(DefinedFieldName(field)).second)
                definitions.push_back(field);
    }
    return definitions;
}

// A stream's buffer that hands what is written straight on to a sink (the file being replaced,
// a batch's bytes); the writer buffers, so the pieces are large.
class SinkBuffer final : public std::streambuf {
public:
    explicit SinkBuffer(const ReplacementSink& put) : put_(put) {}

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        put_(std::string_view(bytes, static_cast<std::size_t>(count)));
        return count;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        put_(std::string_view(&byte, 1));
        return c;
    }

private:
    const ReplacementSink& put_;
};

// Asks for a record's bytes ahead of their use: the contacts go out in date order, which may
// be any order of their records, and a record fetched only when it is read costs more than
// making its fields.
void Prefetch(std::string_view record) {
    constexpr std::size_t kCacheLine = 64;
    for (std::size_t at = 0; at < record.size(); at += kCacheLine)
        __builtin_prefetch(record.data() + at);
    if (!record.empty()) __builtin_prefetch(record.data() + record.size() - 1);
}

// The contacts of a stretch of the order made into ADIF: the lines of their records and what
// was changed on the way, contact by contact.
struct Batch {
    std::string lines;
    std::vector<RecordNotes> notes;
};

// The contacts of a batch, and their store's bodies read ahead.
struct BatchInput {
    std::span<const std::uint32_t> order;
    StoreBodies bodies;
};

Batch MakeBatch(const StoredContacts& contacts, const Extensions& extensions,
                const ExportSettings& settings, const BatchInput& input) {
    const std::span<const std::uint32_t> order = input.order;
    constexpr std::size_t kLineBytes = 192;  // a contact's line, room for most at once
    Batch batch;
    batch.lines.reserve(order.size() * kLineBytes);
    batch.notes.reserve(order.size());
    const ReplacementSink append = [&batch](std::string_view piece) { batch.lines += piece; };
    SinkBuffer buffer(append);
    std::ostream out(&buffer);
    AdifWriter writer(out);
    constexpr std::size_t kAhead = 8;  // contacts, enough to cover a fetch from memory
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + kAhead < order.size()) Prefetch(contacts.Record(order[i + kAhead]));
        const std::size_t index = order[i];
        RecordNotes notes = ExportWholeContact(
            contacts.Record(index),
            input.bodies.Size() == 0 ? std::vector<StoredField>{} : input.bodies.Fields(i),
            settings, extensions.stationCall, writer);
        writer.EndRecord();
        notes.place = index + 1;  // the entry number: record 1 is entry 0
        batch.notes.push_back(std::move(notes));
    }
    writer.Flush();
    return batch;
}

// Contacts made into ADIF side by side, a batch of them at a time in each of the threads, and
// written in their order: making them is nearly all of an export's work. Few enough at a time
// that what waits to be written stays small.
constexpr std::size_t kBatchContacts = 512;

// Writes the header and the contacts to out; gives the contacts written.
std::size_t WriteContacts(const StoredContacts& contacts, const Extensions& extensions,
                          const ExportRequest& request, AdifHeader header, std::ostream& out,
                          TransferSummary& summary) {
    const std::vector<std::uint32_t> order = ContactsInOrder(contacts, request, header.date);
    header.userDefinitions = UserDefinitions(contacts, order, extensions);
    {
        AdifWriter writer(out);
        writer.WriteHeader(header);
    }
    const ExportSettings settings{header.date};
    const std::span<const std::uint32_t> all(order);
    OrderedBatches<Batch, BatchInput> batches(
        (all.size() + kBatchContacts - 1) / kBatchContacts, Threads(),
        [&](const BatchInput& input) { return MakeBatch(contacts, extensions, settings, input); },
        [&](std::size_t number) {
            const std::size_t first = number * kBatchContacts;
            const std::span<const std::uint32_t> order =
                all.subspan(first, std::min(kBatchContacts, all.size() - first));
            return BatchInput{order, BodiesOf(extensions, order)};
        });
    while (!batches.Done()) {
        const Batch batch = batches.Next();
        out.write(batch.lines.data(), static_cast<std::streamsize>(batch.lines.size()));
        for (const RecordNotes& notes : batch.notes)
            summary.Add(notes);
    }
    out.flush();
    if (!out) throw FileError("standard output", "write", EIO);
    return order.size();
}

}  // namespace

int ExportLogbook(ToolSession& session, const ExportRequest& request, std::ostream& out,
                  ToolReport& report) {
    Context& ctx = session.Ctx();
    if (request.output) {
        if (const auto own =
                LogbookFileNamedBy(ctx.platform.drives, ctx.st.dataPath, *request.output)) {
            throw RunStopped(request.output->string() + " is " + own->filename().string() +
                                 " of the logbook in " + session.Folder().string() +
                                 ": an export never writes over the logbook's own files; "
                                 "nothing was written.",
                             kwadif_status::kUsage);
        }
    }
    LogbookCopy copy = ReadLogbookCopy(session, report);
    const StoredContacts& contacts = copy.contacts;
    const Extensions extensions(copy);
    const TimeOfDay now = ctx.platform.clock.Now();
    const AdifHeader header{request.programVersion, ctx.platform.clock.Today(), now.hour,
                            now.minute, 0};
    TransferSummary summary("kwadif: entry ",
                            [&report](const std::string& line) { report.Line(line); });
    std::size_t written = 0;
    if (request.output) {
        // The file is written as it is made, never held whole.
        const Replaced replaced = ReplaceFileWith(*request.output, [&](const ReplacementSink& put) {
            SinkBuffer buffer(put);
            std::ostream file(&buffer);
            written = WriteContacts(contacts, extensions, request, header, file, summary);
        });
        if (!replaced.Durable()) report.Line("kwadif: " + replaced.Notice());
    } else {
        written = WriteContacts(contacts, extensions, request, header, out, summary);
    }
    report.Line("kwadif: " + CountOf(written, "contact", "contacts") + " exported to " +
                (request.output ? request.output->string() : std::string("standard output")) +
                (summary.Changed() > 0
                     ? ", " + std::to_string(summary.Changed()) + " with a value changed"
                     : std::string()));
    report.Details(summary, "kwadif: ");
    return summary.Clean() ? kwadif_status::kDone : kwadif_status::kChanged;
}

}  // namespace kestrel
