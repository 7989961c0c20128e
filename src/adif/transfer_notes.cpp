/*
 * Adds up what happened to the records of a transfer and hands on a line for single findings at
 * once. Add, AddBroken and AddSkipped each count one record, and each record must go to just one
 * of them, since Taken() subtracts the refused, broken and skipped from the total. WriteDetails
 * gives the totals at the end.
 */
#include "adif/transfer_notes.hpp"

namespace kestrel {

void TransferSummary::Tell(std::size_t place, std::string_view text) const {
    // Without a sink the findings are still counted, only not told.
    if (lines_) lines_(prefix_ + std::to_string(place) + ": " + std::string(text));
}

void TransferSummary::Add(const RecordNotes& notes) {
    ++records_;
    if (notes.Refused()) {
        ++refused_;
        Tell(notes.place, "refused: " + notes.refusal);
        // Nothing else in the notes of a refused record is counted or told, so the other totals
        // cover only records that were taken.
        return;
    }
    // Counts the record once, however many values changed, and only if one of them is not kept.
    // The loop below tells every change: two kept changes give two lines and leave changed_ as it
    // was.
    if (notes.Changed()) ++changed_;
    for (const FieldChange& change : notes.changes)
        Tell(notes.place,
             change.field + ": " + change.reason +
                 (change.kept ? "; the whole value is kept in the extension store" : ""));
    for (const std::string& name : notes.leftOut)
        ++leftOut_[name];
    characters_ += notes.characters;
    if (notes.frequencyFromBand) ++frequenciesFromBand_;
    characterLengths_ += notes.characterLengths;
    if (!notes.undated.empty()) {
        ++undated_;
        Tell(notes.place, "no usable QSO_DATE or TIME_ON (" + notes.undated +
                              "): other programs refuse such a record");
    }
}

void TransferSummary::AddBroken(std::size_t line, std::string_view reason) {
    ++records_;
    ++broken_;
    Tell(line, "broken record skipped: " + std::string(reason));
}

void TransferSummary::AddSkipped() {
    ++records_;
    ++skipped_;
}

void TransferSummary::WriteDetails(std::ostream& out, std::string_view prefix) const {
    if (frequenciesFromBand_ > 0) {
        out << prefix
            << "frequency taken from BAND where there was no FREQ: " << frequenciesFromBand_
            << '\n';
    }
    if (characterLengths_ > 0) {
        out << prefix
            << "lengths that count UTF-8 characters instead of bytes, read by characters: "
            << characterLengths_ << '\n';
    }
    if (undated_ > 0) {
        out << prefix
            << "without a usable date or time on, which other programs refuse: " << undated_
            << '\n';
    }
    if (!leftOut_.empty()) {
        out << prefix << "kept in the extension store, the contact record has no place for them:";
        // Only the first name follows a blank, the later ones a comma: " NAME_A (2), NAME_B (1)".
        const char* separator = " ";
        for (const auto& [name, count] : leftOut_) {
            out << separator << name << " (" << count << ")";
            separator = ", ";
        }
        out << '\n';
    }
    if (characters_.taken > 0 || characters_.replaced > 0) {
        out << prefix << "characters outside ASCII: " << characters_.taken
            << " taken as PC characters, " << characters_.replaced
            << " replaced by their nearest ASCII letters\n";
    }
}

}  // namespace kestrel
