#include "shared/deleted_list.hpp"

#include <algorithm>
#include <cmath>

#include "shared/binary_fields.hpp"
#include "shared/context.hpp"
#include "shared/data_files.hpp"

namespace kestrel {

namespace {

constexpr int kCountRecord = 1;
constexpr int kTopRecord = 2;
constexpr double kEmptyTop = 2;

std::size_t Selector(const Context& ctx) {
    return static_cast<std::size_t>(ctx.st.fileSelector);
}

// The highest record number the data file of the file selector can hold.
double HighestDataRecord(const Context& ctx) {
    auto kind = DataFileOf(ctx.st.fileSelector);
    return static_cast<double>(kMaxFileBytes / (kind ? kind->recordLength : kRecordWorkLength));
}

double ReadValue(Context& ctx, double record) {
    ReadRecord(ctx, kDeletedList, record);
    return DecodeMbfDouble(RecordBuffer(ctx, kDeletedList));
}

void WriteValue(Context& ctx, double record, double value) {
    RecordBuffer(ctx, kDeletedList) = EncodeMbfDouble(value);
    WriteRecord(ctx, kDeletedList, record);
}

// The whole records the data file of the file selector holds, by its length.
double WholeDataRecords(const Context& ctx) {
    auto kind = DataFileOf(ctx.st.fileSelector);
    std::uint64_t length = FileLength(ctx, ctx.st.fileSelector);
    return kind ? static_cast<double>(length / kind->recordLength) : 0;
}

double ListRecords(const Context& ctx) {
    return static_cast<double>(FileLength(ctx, kDeletedList) / kDeletedListRecordLength);
}

// A count as stored: a whole number from 0 to the data file's highest record, else 0.
double ValidCount(const Context& ctx, double count) {
    return WholeNumber(count, 0, static_cast<std::uint64_t>(HighestDataRecord(ctx))) ? count : 0.0;
}

// T as it can be used: a whole number from 2 to the list's last record and to highest. A
// garbage top is mended in the file, so the list is sound again from here on.
double UsableTop(Context& ctx, double highest) {
    double stored = ReadValue(ctx, kTopRecord);
    double top = std::isfinite(stored) ? std::floor(stored) : kEmptyTop;
    top = std::fmax(kEmptyTop, std::min({top, ListRecords(ctx), highest}));
    if (top != stored) WriteValue(ctx, kTopRecord, top);
    return top;
}

// Whether record r of the data file may be reused: a whole number from 2 to highest and, when
// the data file is open, an empty record, so that no entry of a damaged list can overwrite a
// contact.
bool Reusable(Context& ctx, double r, double highest) {
    if (!(r >= 2 && r <= highest && std::trunc(r) == r)) return false;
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
    WriteValue(ctx, kCountRecord, ValidCount(ctx, ctx.st.recordCount[Selector(ctx)]));
    WriteValue(ctx, kTopRecord, kEmptyTop);
    CloseFile(ctx, kDeletedList);
}

void LoadDeletedList(Context& ctx) {
    OpenDeletedList(ctx);
    if (FileLength(ctx, kDeletedList) < 2 * kDeletedListRecordLength) {
        ResetDeletedList(ctx);
        OpenDeletedList(ctx);
    }
    ctx.st.recordCount[Selector(ctx)] = ValidCount(ctx, ReadValue(ctx, kCountRecord));
}

bool ListTellsOfRecords(Context& ctx) {
    OpenDeletedList(ctx);
    const bool tells = ListRecords(ctx) > kEmptyTop || ReadValue(ctx, kCountRecord) > 1;
    CloseFile(ctx, kDeletedList);
    return tells;
}

bool TakeRecordNumber(Context& ctx, double highest) {
    return !TakeRecordNumbers(ctx, 1, highest).empty();
}

std::vector<double> TakeRecordNumbers(Context& ctx, std::size_t wanted, double highest) {
    std::vector<double> numbers;
    if (wanted == 0) return numbers;
    OpenDeletedList(ctx);
    double count = ReadValue(ctx, kCountRecord);
    if (!WholeNumber(count, 1, static_cast<std::uint64_t>(HighestDataRecord(ctx)))) {
        // A count that cannot be true: start the list again from the data file itself.
        count = std::fmax(1, WholeDataRecords(ctx));
        WriteValue(ctx, kCountRecord, count);
        WriteValue(ctx, kTopRecord, kEmptyTop);
    }
    // A count beyond the records the open data file holds would leave a hole of NULs before the
    // new record: the file's own count holds instead.
    if (IsFileOpen(ctx, ctx.st.fileSelector)) count = std::fmin(count, WholeDataRecords(ctx));
    const double storedCount = count;
    const double limit = std::fmin(count, highest);
    // Records 2..N fill at most records 3..N + 1 of the list.
    const double storedTop = UsableTop(ctx, count + 1);
    double top = storedTop;
    while (numbers.size() < wanted) {
        double number = 0;
        while (top >= 3 && number == 0) {
            --top;
            double entry = ReadValue(ctx, top + 1);
            // No record is given twice, even when a damaged list names it twice.
            bool given = std::find(numbers.begin(), numbers.end(), entry) != numbers.end();
            if (!given && Reusable(ctx, entry, limit)) number = entry;
        }
        if (number == 0) {
            if (!(count + 1 <= highest)) break;
            number = ++count;
        }
        numbers.push_back(number);
    }
    if (top != storedTop) WriteValue(ctx, kTopRecord, top);
    if (count != storedCount) WriteValue(ctx, kCountRecord, count);
    if (!numbers.empty()) {
        ctx.st.currentRecord[Selector(ctx)] = numbers.back();
        ctx.st.recordCount[Selector(ctx)] = count;
    }
    CloseFile(ctx, kDeletedList);
    return numbers;
}

bool PushRecordNumber(Context& ctx) {
    const double number = ctx.st.currentRecord[Selector(ctx)];
    return PushRecordNumbers(ctx, std::span(&number, 1)) == 1;
}

std::size_t PushRecordNumbers(Context& ctx, std::span<const double> numbers) {
    const auto highest = static_cast<std::uint64_t>(HighestDataRecord(ctx));
    auto reusable = [highest](double number) { return WholeNumber(number, 2, highest); };
    if (std::none_of(numbers.begin(), numbers.end(), reusable)) return 0;
    OpenDeletedList(ctx);
    double top = UsableTop(ctx, ListRecords(ctx));
    std::size_t pushed = 0;
    for (double number : numbers) {
        if (!reusable(number)) continue;
        WriteValue(ctx, ++top, number);
        ++pushed;
    }
    WriteValue(ctx, kTopRecord, top);
    CloseFile(ctx, kDeletedList);
    return pushed;
}

ListCheck CheckDeletedList(Context& ctx, const std::function<void(ListCheck)>& beforeReplacing) {
    double& count = ctx.st.recordCount[Selector(ctx)];
    count = 0;
    CountRecords(ctx);
    double records = count;
    LoadDeletedList(ctx);
    ListCheck found = count < records   ? ListCheck::Replaced
                      : count > records ? ListCheck::FileShort
                                        : ListCheck::Trusted;
    if (found != ListCheck::Trusted) {
        beforeReplacing(found);
        DeleteRecordFile(ctx, kDeletedList);
    }
    count = 0;
    if (FileLength(ctx, ctx.st.fileSelector) > 0) {
        CountRecords(ctx);
        LoadDeletedList(ctx);
    }
    return found;
}

}  // namespace kestrel
