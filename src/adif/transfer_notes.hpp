#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "adif/char_set.hpp"

// What happened to each record between an ADI file and the logbook, and the summary of a whole
// import or export for standard error.
namespace kestrel {

struct FieldChange {
    std::string field;   // the ADIF field name
    std::string reason;  // what was done to its value, and why
    bool kept = false;   // the value as the file had it is kept in the extension store
};

// A value of the file that the record holds otherwise (it took the sound value), as the file
// gave it, so that a keeper of the file's values can keep it.
struct FileValue {
    std::string field;  // the ADIF field name
    std::string value;  // the data as read
};

struct RecordNotes {
    // The line an imported record began on; for an exported one the caller puts its entry here.
    std::size_t place = 0;
    std::string refusal{};               // why the record was not taken; empty when it was
    std::vector<FieldChange> changes{};  // values cut or changed
    // Fields with a value that the contact record has no place for, by upper-case name; an import
    // keeps them in the extension store.
    std::vector<std::string> leftOut{};
    CharacterCounts characters{};        // outside ASCII
    bool frequencyFromBand = false;      // the frequency is that of a BAND given without FREQ
    std::vector<FileValue> corrected{};  // values the record does not show as the file gave them
    int characterLengths = 0;  // fields whose lengths counted UTF-8 characters, read by them
    // An exported contact without a usable QSO_DATE or TIME_ON, which other programs refuse:
    // what it has instead.
    std::string undated{};

    bool Refused() const { return !refusal.empty(); }
    // A value was cut or changed and is not kept whole anywhere.
    bool Changed() const {
        return std::any_of(changes.begin(), changes.end(),
                           [](const FieldChange& change) { return !change.kept; });
    }
    void Change(std::string_view field, std::string reason) {
        changes.push_back({std::string(field), std::move(reason)});
    }
};

// The findings of many records. Each record with a refusal or a change gives lines of its own,
// "<prefix><place>: ...", in the order the records came, handed on as they come (so that a file
// of any size is told in full without holding its findings); the rest is counted.
class TransferSummary {
public:
    using LineSink = std::function<void(const std::string& line)>;

    TransferSummary(std::string prefix, LineSink lines)
        : prefix_(std::move(prefix)), lines_(std::move(lines)) {}

    void Add(const RecordNotes& notes);
    // A record the reader could not make sense of, skipped.
    void AddBroken(std::size_t line, std::string_view reason);
    // A record that is in the logbook already, skipped: counted, its findings not told.
    void AddSkipped();

    int Records() const { return records_; }  // every record met, broken and skipped ones too
    int Refused() const { return refused_; }
    int Broken() const { return broken_; }
    int Skipped() const { return skipped_; }
    int Taken() const { return records_ - refused_ - broken_ - skipped_; }
    int Changed() const { return changed_; }  // taken with a value cut or changed, not kept whole
    int FrequenciesFromBand() const { return frequenciesFromBand_; }
    int Undated() const { return undated_; }  // exported without a usable date or time on
    int CharacterLengths() const { return characterLengths_; }
    const std::map<std::string, int>& LeftOut() const { return leftOut_; }
    const CharacterCounts& Characters() const { return characters_; }
    // Nothing refused, broken or changed (a contact without a usable date or time went out as
    // it stood).
    bool Clean() const { return refused_ == 0 && broken_ == 0 && changed_ == 0; }

    // A line each, after the prefix given, for the frequencies taken from BAND, the fields left
    // out and the characters outside ASCII, when there are any.
    void WriteDetails(std::ostream& out, std::string_view prefix) const;

private:
    void Tell(std::size_t place, std::string_view text) const;

    std::string prefix_;
    LineSink lines_;
    int records_ = 0;
    int refused_ = 0;
    int broken_ = 0;
    int skipped_ = 0;
    int changed_ = 0;
    int frequenciesFromBand_ = 0;
    int undated_ = 0;
    int characterLengths_ = 0;
    std::map<std::string, int> leftOut_;
    CharacterCounts characters_;
};

}  // namespace kestrel
