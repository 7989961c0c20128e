#include "shared/deleted_list.hpp"

#include <algorithm>
#include <cmath>

#include "shared/binary_fields.hpp"
#include "shared/context.hpp"
#include "shared/data_files.hpp"

namespace kestrel {

namespace {

constexpr RecordNumber kCountRecord = 1;
constexpr RecordNumber kTopRecord = 2;
constexpr RecordNumber kEmptyTop = 2;

std::size_t Selector(const Context& ctx) {
    return static_cast<std::size_t>(ctx.st.fileSelector);
}

// The highest record number the data file of the file selector can hold.
RecordNumber HighestDataRecord(const Context& ctx) {
    auto kind = DataFileOf(ctx.st.fileSelector);
    return static_cast<RecordNumber>(kMaxFileBytes /
                                     (kind ? kind->recordLength : kRecordWorkLength));
}

// The list's records hold numbers as the data files' programs wrote them: any double at all.
double ReadValue(Context& ctx, RecordNumber record) {
    ReadRecord(ctx, kDeletedList, record);
    return DecodeMbfDouble(RecordBuffer(ctx, kDeletedList));
}

void WriteValue(Context& ctx, RecordNumber record, double value) {
    RecordBuffer(ctx, kDeletedList) = EncodeMbfDouble(value);
    WriteRecord(ctx, kDeletedList, record);
}

void WriteNumber(Context& ctx, RecordNumber record, RecordNumber number) {
    WriteValue(ctx, record, static_cast<double>(number));
}

// The whole records the data file of the file selector holds, by its length.
RecordNumber WholeDataRecords(const Context& ctx) {
    auto kind = DataFileOf(ctx.st.fileSelector);
    std::uint64_t length = FileLength(ctx, ctx.st.fileSelector);
    return kind ? static_cast<RecordNumber>(length / kind->recordLength) : 0;
}

RecordNumber ListRecords(const Context& ctx) {
    return static_cast<RecordNumber>(FileLength(ctx, kDeletedList) / kDeletedListRecordLength);
}

// A count as stored: a whole number from lowest to the data file's highest record.
std::optional<RecordNumber> StoredCount(const Context& ctx, double count, RecordNumber lowest) {
    auto whole = WholeNumber(count, static_cast<std::uint64_t>(lowest),
                             static_cast<std::uint64_t>(HighestDataRecord(ctx)));
    return whole ? std::optional<RecordNumber>(static_cast<RecordNumber>(*whole)) : std::nullopt;
}

// T as it can be used: a whole number from 2 to the list's last record and to highest. A
// garbage top is mended in the file, so the list is sound again from here on.
RecordNumber UsableTop(Context& ctx, RecordNumber highest) {
    const double stored = ReadValue(ctx, kTopRecord);
    const auto bound = static_cast<double>(std::min(ListRecords(ctx), highest));
    double top = std::isfinite(stored) ? std::floor(stored) : static_cast<double>(kEmptyTop);
    top = std::fmax(static_cast<double>(kEmptyTop), std::fmin(top, bound));
    if (top != stored) WriteValue(ctx, kTopRecord, top);
    return static_cast<RecordNumber>(top);
}

// Whether record r of the data file may be reused: a number from 2 to highest and, when the data
// file is open, an empty record, so that no entry of a damaged list can overwrite a contact.
bool Reusable(Context& ctx, RecordNumber r, RecordNumber highest) {
    if (r < 2 || r > highest) return false;
    int selector = ctx.st.fileSelector;
    if (!IsFileOpen(ctx, selector)) return true;
    ReadRecord(ctx, selector, r);
    return IsEmptyRecord(selector, RecordBuffer(ctx, selector));
}

}  // namespace

std::string DeletedListName(int fileNumber) {
    return "QXDELF" + TwoDigitNumber(fileNumber) + ".DAT";
}

void OpenDeletedList(Context& ctx) {
    OpenRecordFile(ctx, kDeletedList, DeletedListName(ctx.st.fileSelector),
                   kDeletedListRecordLength);
}

void ResetDeletedList(Context& ctx) {
    OpenDeletedList(ctx);
    WriteNumber(ctx, kCountRecord,
                StoredCount(ctx, ctx.st.recordCount[Selector(ctx)], 0).value_or(0));
    WriteNumber(ctx, kTopRecord, kEmptyTop);
    CloseFile(ctx, kDeletedList);
}

RecordNumber LoadDeletedList(Context& ctx) {
    OpenDeletedList(ctx);
    if (FileLength(ctx, kDeletedList) < 2 * kDeletedListRecordLength) {
        ResetDeletedList(ctx);
        OpenDeletedList(ctx);
    }
    const RecordNumber count = StoredCount(ctx, ReadValue(ctx, kCountRecord), 0).value_or(0);
    ctx.st.recordCount[Selector(ctx)] = BlockNumber(count);
    return count;
}

bool ListTellsOfRecords(Context& ctx) {
    OpenDeletedList(ctx);
    const bool tells = ListRecords(ctx) > kEmptyTop || ReadValue(ctx, kCountRecord) > 1;
    CloseFile(ctx, kDeletedList);
    return tells;
}

bool TakeRecordNumber(Context& ctx, RecordNumber highest) {
    return !TakeRecordNumbers(ctx, 1, highest).empty();
}

std::vector<RecordNumber> TakeRecordNumbers(Context& ctx, std::size_t wanted,
                                            RecordNumber highest) {
    std::vector<RecordNumber> numbers;
    if (wanted == 0) return numbers;
    OpenDeletedList(ctx);
    std::optional<RecordNumber> stored = StoredCount(ctx, ReadValue(ctx, kCountRecord), 1);
    if (!stored) {
        // A count that cannot be true: start the list again from the data file itself.
        stored = std::max<RecordNumber>(1, WholeDataRecords(ctx));
        WriteNumber(ctx, kCountRecord, *stored);
        WriteNumber(ctx, kTopRecord, kEmptyTop);
    }
    RecordNumber count = *stored;
    // A count beyond the records the open data file holds would leave a hole of NULs before the
    // new record: the file's own count holds instead.
    if (IsFileOpen(ctx, ctx.st.fileSelector)) count = std::min(count, WholeDataRecords(ctx));
    const RecordNumber storedCount = count;
    const RecordNumber limit = std::min(count, highest);
    // Records 2..N fill at most records 3..N + 1 of the list.
    const RecordNumber storedTop = UsableTop(ctx, count + 1);
    RecordNumber top = storedTop;
    while (numbers.size() < wanted) {
        RecordNumber number = 0;
        while (top >= 3 && number == 0) {
            --top;
            RecordNumber entry = RecordNumberOf(ReadValue(ctx, top + 1));
            // No record is given twice, even when a damaged list names it twice.
            bool given = std::find(numbers.begin(), numbers.end(), entry) != numbers.end();
            if (!given && Reusable(ctx, entry, limit)) number = entry;
        }
        if (number == 0) {
            if (count + 1 > highest) break;
            number = ++count;
        }
        numbers.push_back(number);
    }
    if (top != storedTop) WriteNumber(ctx, kTopRecord, top);
    if (count != storedCount) WriteNumber(ctx, kCountRecord, count);
    if (!numbers.empty()) {
        ctx.st.currentRecord[Selector(ctx)] = BlockNumber(numbers.back());
        ctx.st.recordCount[Selector(ctx)] = BlockNumber(count);
    }
    CloseFile(ctx, kDeletedList);
    return numbers;
}

bool PushRecordNumber(Context& ctx) {
    const RecordNumber number = RecordNumberOf(ctx.st.currentRecord[Selector(ctx)]);
    return PushRecordNumbers(ctx, std::span(&number, 1)) == 1;
}

std::size_t PushRecordNumbers(Context& ctx, std::span<const RecordNumber> numbers) {
    const RecordNumber highest = HighestDataRecord(ctx);
    auto reusable = [highest](RecordNumber number) { return number >= 2 && number <= highest; };
    if (std::none_of(numbers.begin(), numbers.end(), reusable)) return 0;
    OpenDeletedList(ctx);
    RecordNumber top = UsableTop(ctx, ListRecords(ctx));
    std::size_t pushed = 0;
    for (RecordNumber number : numbers) {
        if (!reusable(number)) continue;
        WriteNumber(ctx, ++top, number);
        ++pushed;
    }
    WriteNumber(ctx, kTopRecord, top);
    CloseFile(ctx, kDeletedList);
    return pushed;
}

ListCheck CheckDeletedList(Context& ctx, const std::function<void(ListCheck)>& beforeReplacing) {
    ctx.st.recordCount[Selector(ctx)] = 0;
    const RecordNumber records = CountRecords(ctx);
    const RecordNumber listed = LoadDeletedList(ctx);
    ListCheck found = listed < records   ? ListCheck::Replaced
                      : listed > records ? ListCheck::FileShort
                                         : ListCheck::Trusted;
    if (found != ListCheck::Trusted) {
        beforeReplacing(found);
        DeleteRecordFile(ctx, kDeletedList);
    }
    ctx.st.recordCount[Selector(ctx)] = 0;
    if (FileLength(ctx, ctx.st.fileSelector) > 0) {
        CountRecords(ctx);
        LoadDeletedList(ctx);
    }
    return found;
}

}  // namespace kestrel
