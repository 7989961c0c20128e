#include "logbook/add_change_delete.hpp"

#include "logbook/record_display.hpp"
#include "platform/file_error.hpp"
#include "platform/number_text.hpp"
#include "shared/all_or_nothing.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/form.hpp"
#include "shared/key_index.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

double& Current(Context& ctx) {
    return ctx.st.currentRecord[kContactFile];
}

std::string KeyOf(std::string_view record) {
    return FieldText(record, contact_record::kCallKey);
}

void ReadIntoWork(Context& ctx, double record) {
    ReadRecord(ctx, kContactFile, record);
    ctx.st.recordWork = RecordBuffer(ctx, kContactFile);
}

void WriteFromWork(Context& ctx, double record) {
    RecordBuffer(ctx, kContactFile) = ctx.st.recordWork;
    WriteRecord(ctx, kContactFile, record);
    SyncFile(ctx, kContactFile);
}

// A notice on line 25 that waits for a key.
void ShowNotice(Context& ctx, std::string_view text) {
    ClearLine(ctx, 25);
    Bell(ctx);
    Print(ctx, text);
    ShowPressEnter(ctx);
    WaitKey(ctx);
}

bool IsKeyUp(const Context& ctx) {
    return ctx.keyIn == ctx.st.upKey;
}

// The form walked until the operator answers "Is Entry Correct": true for Y, false for Esc
// (and for Esc at Station Worked while adding). With stationStep, Station Worked is edited on
// its own first and must not stay blank; the walk of the other fields passes over it.
bool EditUntilAnswered(Context& ctx, int callField, bool stationStep) {
    const bool adding = ctx.st.modeLetter == mode_letter::kAdd;
    FieldEntry& call = ctx.layout[static_cast<std::size_t>(callField)];
    for (;;) {
        ShowQuestionHints(ctx);
        bool atStation = stationStep;
        for (;;) {
            if (atStation) {
                EditOneField(ctx, callField);
                if (ctx.keyIn == ctx.st.escKey) {
                    if (adding) return false;
                    break;
                }
                if (IsKeyUp(ctx) || IsEmptyRecord(kContactFile, ctx.st.recordWork)) continue;
                atStation = false;
            }
            ctx.form.first = 1;
            ctx.form.last = ctx.st.fieldCount;
            int from = IsKeyUp(ctx) ? ctx.form.last : ctx.form.first;
            call.editable = 0;
            WalkFields(ctx, from);
            call.editable = 1;
            if (!IsKeyUp(ctx)) break;
            atStation = stationStep;
        }
        ClearLine(ctx, 23);
        ClearLine(ctx, 24);
        AskIsEntryCorrect(ctx);
        AskYesNoEsc(ctx);
        if (ctx.answerCode != kAnswerNo) return ctx.answerCode == kAnswerYes;
    }
}

// The new contact of the record work string under a number from the deleted-entry list, or
// the next one after the last, and linked into the index.
bool SaveNewContact(Context& ctx) {
    Rollback rollback(ctx, "saved");
    try {
        rollback.KeepDeletedList();
        // The index links records up to its highest: a record above it is refused before
        // anything is written.
        const double highest = kKeyFileFormat.HighestLink();
        if (!TakeRecordNumber(ctx, highest)) {
            ShowNotice(ctx, "Not saved: the logbook is full, it holds entries 1 to " +
                                NumberText(highest - 1).substr(1) + " only");
            return false;
        }
        const double record = Current(ctx);
        rollback.KeepContact(record);
        WriteFromWork(ctx, record);
        const std::string key = KeyOf(ctx.st.recordWork);
        if (!rollback.Index([&] { IndexInsert(ctx, key); })) return false;
    } catch (const FileError& error) {
        rollback.Fail(error.what());
        return false;
    }
    return true;
}

// The changed contact of the record work string over the current record; its index entry
// moves when its key is no longer the key of the record as it was before.
void SaveChangedContact(Context& ctx, const std::string& before) {
    Rollback rollback(ctx, "saved");
    const double record = Current(ctx);
    try {
        rollback.KeepContact(record);
        WriteFromWork(ctx, record);
        const std::string key = KeyOf(ctx.st.recordWork);
        const std::string oldKey = KeyOf(before);
        if (record == 1 || ctx.st.keyFileSelector == 0 || key == oldKey) return;
        if (!rollback.Index([&] { IndexDelete(ctx); })) return;
        rollback.LinkAgain(record, oldKey);
        rollback.Index([&] { IndexInsert(ctx, key); });
    } catch (const FileError& error) {
        rollback.Fail(error.what());
    }
}

// The current contact out of the index, onto the deleted-entry list, and overwritten by a
// copy of the default record.
void EraseContact(Context& ctx) {
    Rollback rollback(ctx, "deleted");
    const double record = Current(ctx);
    try {
        ReadRecord(ctx, kContactFile, record);
        const std::string key = KeyOf(RecordBuffer(ctx, kContactFile));
        if (!rollback.Index([&] { IndexDelete(ctx); })) return;
        rollback.LinkAgain(record, key);
        rollback.KeepDeletedList();
        PushRecordNumber(ctx);
        rollback.KeepContact(record);
        ReadRecord(ctx, kContactFile, 1);
        WriteRecord(ctx, kContactFile, record);
        SyncFile(ctx, kContactFile);
    } catch (const FileError& error) {
        rollback.Fail(error.what());
    }
}

}  // namespace

bool AddContact(Context& ctx, Logbook& logbook) {
    ctx.st.modeLetter = mode_letter::kAdd;
    ReadIntoWork(ctx, 1);
    ctx.form.first = 1;
    ctx.form.last = ctx.st.fieldCount;
    ShowFields(ctx);
    bool saved = EditUntilAnswered(ctx, logbook.callField, true) && SaveNewContact(ctx);
    ShowRecord(ctx, Current(ctx));
    return saved;
}

void ChangeContact(Context& ctx, Logbook& logbook) {
    ctx.st.modeLetter = mode_letter::kChange;
    const double record = Current(ctx);
    ReadIntoWork(ctx, record);
    const std::string before = ctx.st.recordWork;
    if (record != 1 && IsEmptyRecord(kContactFile, before)) {
        ctx.st.modeLetter.clear();
        return;
    }
    if (EditUntilAnswered(ctx, logbook.callField, record != 1)) SaveChangedContact(ctx, before);
    ShowRecord(ctx, record);
}

void DeleteContact(Context& ctx) {
    const double record = Current(ctx);
    if (record < 2) return;
    ReadRecord(ctx, kContactFile, record);
    if (IsEmptyRecord(kContactFile, RecordBuffer(ctx, kContactFile))) return;
    ClearLine(ctx, 25);
    Print(ctx, "Delete ABOVE Record, Are You Sure  ");
    ShowYesNoEsc(ctx);
    AskYesNoEsc(ctx);
    if (ctx.answerCode != kAnswerYes) return;
    EraseContact(ctx);
    ShowRecord(ctx, record);
}

}  // namespace kestrel
