#include "logbook/add_change_delete.hpp"

#include "logbook/notices.hpp"
#include "logbook/record_display.hpp"
#include "logbook/rig_entry.hpp"
#include "logbook/store_notice.hpp"
#include "platform/number_text.hpp"
#include "shared/all_or_nothing.hpp"
#include "shared/call_key.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/form.hpp"
#include "shared/key_index.hpp"
#include "shared/new_contact.hpp"
#include "shared/scoped_value.hpp"
#include "shared/screen.hpp"
#include "shared/store_upkeep.hpp"

namespace kestrel {

namespace {

void ReadIntoWork(Context& ctx, RecordNumber record) {
    ReadRecord(ctx, kContactFile, record);
    ctx.st.recordWork = RecordBuffer(ctx, kContactFile);
}

void WriteFromWork(Context& ctx, RecordNumber record) {
    RecordBuffer(ctx, kContactFile) = ctx.st.recordWork;
    WriteRecord(ctx, kContactFile, record);
}

// A notice on line 25 that waits for a key.
void ShowNotice(Context& ctx, std::string_view text) {
    ClearLine(ctx, 25);
    Bell(ctx);
    Print(ctx, text);
    ShowPressEnter(ctx);
    WaitKey(ctx);
}

// The new contact of the record work string saved, and the default record given its date, in
// one operation; the operator is told when it is not saved.
bool SaveAdded(Context& ctx) {
    SaveOutcome outcome = SaveOutcome::Saved;
    std::optional<Undone> undone = RunAllOrNothing(ctx, [&]() -> std::optional<Undone> {
        outcome = AddNewContact(ctx);
        if (outcome == SaveOutcome::LogbookFull) return Undone{};
        ReadRecord(ctx, kContactFile, 1);
        PutField(RecordBuffer(ctx, kContactFile), contact_record::kDate,
                 FieldText(ctx.st.recordWork, contact_record::kDate));
        WriteRecord(ctx, kContactFile, 1);
        return std::nullopt;
    });
    if (outcome == SaveOutcome::LogbookFull) {
        const double highest = BlockNumber(MostIndexedRecords());
        ShowNotice(ctx, "Not saved: the logbook is full, it holds entries 1 to " +
                            NumberText(highest - 1).substr(1) + " only");
        return false;
    }
    if (undone) {
        TellNotDone(ctx, *undone, "The contact is ", "saved");
        return false;
    }
    if (outcome == SaveOutcome::Unindexed) TellIndexDamaged(ctx, "The contact is saved");
    if (outcome == SaveOutcome::SavedWidened) ShowNotice(ctx, kNowWideNotice);
    return true;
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
        if (adding) ShowRigReading(ctx);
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
            {
                const ScopedValue passedOver(call.editable, 0);
                WalkFields(ctx, from);
            }
            if (!IsKeyUp(ctx)) break;
            atStation = stationStep;
        }
        ClearLine(ctx, 23);
        ClearLine(ctx, 24);
        AskIsEntryCorrect(ctx);
        const Answer answer = AskYesNoEsc(ctx);
        if (answer != Answer::No) return answer == Answer::Yes;
    }
}

// The changed contact of the record work string over the current record, with its extension
// fields; its index entry moves when its key is no longer the key of the record as it was
// before. What the store met is in met.
std::optional<Undone> SaveChangedContact(Context& ctx, const std::string& before, MetEntry& met) {
    const RecordNumber record = CurrentContact(ctx);
    return RunAllOrNothing(ctx, [&]() -> std::optional<Undone> {
        if (record != 1) {
            met = MeetStoreEntry(ctx, record, before);
            KeepStoreEntry(ctx, record, met, ctx.st.recordWork, true);
        }
        WriteFromWork(ctx, record);
        const std::string key = CallKeyOf(ctx.st.recordWork);
        if (record == 1 || ctx.st.keyFileSelector == 0 || key == CallKeyOf(before)) {
            return std::nullopt;
        }
        if (std::optional<Undone> refused = IndexRefusal(IndexDelete(ctx, record))) {
            return refused;
        }
        return IndexRefusal(IndexInsert(ctx, key, record));
    });
}

// The current contact out of the index, onto the deleted-entry list, and overwritten by a
// copy of the default record; its extension fields go with it. What the store met is in met.
std::optional<Undone> EraseContact(Context& ctx, MetEntry& met) {
    const RecordNumber record = CurrentContact(ctx);
    return RunAllOrNothing(ctx, [&]() -> std::optional<Undone> {
        ReadRecord(ctx, kContactFile, record);
        met = MeetStoreEntry(ctx, record, RecordBuffer(ctx, kContactFile));
        if (std::optional<Undone> refused = IndexRefusal(IndexDelete(ctx, record))) {
            return refused;
        }
        PushRecordNumber(ctx);
        ReadRecord(ctx, kContactFile, 1);
        KeepStoreEntry(ctx, record, met, RecordBuffer(ctx, kContactFile), false);
        WriteRecord(ctx, kContactFile, record);
        return std::nullopt;
    });
}

}  // namespace

bool AddContact(Context& ctx, Logbook& logbook) {
    ctx.st.modeLetter = mode_letter::kAdd;
    ReadIntoWork(ctx, 1);
    ctx.form.first = 1;
    ctx.form.last = ctx.st.fieldCount;
    ShowFields(ctx);
    bool saved = EditUntilAnswered(ctx, logbook.callField, true) && SaveAdded(ctx);
    if (saved) {
        std::string call = FieldText(ctx.st.recordWork, contact_record::kStation);
        call.erase(call.find_last_not_of(' ') + 1);
        logbook.savedNote =
            "The contact " + call + " is saved as entry " + EntryText(CurrentContact(ctx)) + ".";
    }
    ShowRecord(ctx, CurrentContact(ctx));
    return saved;
}

void ChangeContact(Context& ctx, Logbook& logbook) {
    ctx.st.modeLetter = mode_letter::kChange;
    const RecordNumber record = CurrentContact(ctx);
    ReadIntoWork(ctx, record);
    const std::string before = ctx.st.recordWork;
    if (record != 1 && IsEmptyRecord(kContactFile, before)) {
        ctx.st.modeLetter.clear();
        return;
    }
    if (EditUntilAnswered(ctx, logbook.callField, record != 1)) {
        MetEntry met;
        if (auto undone = SaveChangedContact(ctx, before, met)) {
            TellNotDone(ctx, *undone, "The contact is ", "saved");
        } else {
            TellStoreNote(ctx, met, record);
            logbook.savedNote = "The change to entry " + EntryText(record) + " is saved.";
        }
    }
    ShowRecord(ctx, record);
}

void DeleteContact(Context& ctx) {
    const RecordNumber record = CurrentContact(ctx);
    if (record < 2) return;
    ReadRecord(ctx, kContactFile, record);
    if (IsEmptyRecord(kContactFile, RecordBuffer(ctx, kContactFile))) return;
    ClearLine(ctx, 25);
    Print(ctx, "Delete ABOVE Record, Are You Sure  ");
    ShowYesNoEsc(ctx);
    if (AskYesNoEsc(ctx) != Answer::Yes) return;
    MetEntry met;
    if (auto undone = EraseContact(ctx, met)) {
        TellNotDone(ctx, *undone, "The contact is ", "deleted");
    } else {
        TellStoreNote(ctx, met, record);
    }
    ShowRecord(ctx, record);
}

}  // namespace kestrel
