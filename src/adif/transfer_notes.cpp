#include "adif/transfer_notes.hpp"

namespace kestrel {

void TransferSummary::Add(const RecordNotes& notes) {
    ++records_;
    const std::string where = prefix_ + std::to_string(notes.place) + ": ";
    if (notes.Refused()) {
        ++refused_;
        lines_.push_back(where + "refused: " + notes.refusal);
    } else if (notes.Changed()) {
        ++changed_;
    }
    if (!notes.Refused()) {
        for (const FieldChange& change : notes.changes)
            lines_.push_back(where + change.field + ": " + change.reason);
        for (const std::string& name : notes.leftOut)
            ++leftOut_[name];
        characters_ += notes.characters;
        if (notes.frequencyFromBand) ++frequenciesFromBand_;
    }
}

void TransferSummary::AddBroken(std::size_t line, std::string_view reason) {
    ++records_;
    ++broken_;
    lines_.push_back(prefix_ + std::to_string(line) +
                     ": broken record skipped: " + std::string(reason));
}

void TransferSummary::Write(std::ostream& out) const {
    for (const std::string& line : lines_)
        out << line << '\n';
    out << records_ << (records_ == 1 ? " record" : " records") << ": " << refused_ << " refused, "
        << broken_ << " broken, " << changed_ << " with a value cut or changed\n";
    if (frequenciesFromBand_ > 0) {
        out << "Frequency taken from BAND where there was no FREQ: " << frequenciesFromBand_
            << '\n';
    }
    if (!leftOut_.empty()) {
        out << "Left out, the logbook has no place for them:";
        const char* separator = " ";
        for (const auto& [name, count] : leftOut_) {
            out << separator << name << " (" << count << ")";
            separator = ", ";
        }
        out << '\n';
    }
    if (characters_.taken > 0 || characters_.replaced > 0) {
        out << "Characters outside ASCII: " << characters_.taken << " taken as PC characters, "
            << characters_.replaced << " replaced by their nearest ASCII letters\n";
    }
}

}  // namespace kestrel
