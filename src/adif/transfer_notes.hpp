#pragma once

#include <cstddef>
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
};

struct RecordNotes {
    // The line an imported record began on; for an exported one the caller puts its entry here.
    std::size_t place = 0;
    std::string refusal{};               // why the record was not taken; empty when it was
    std::vector<FieldChange> changes{};  // values cut or changed
    std::vector<std::string> leftOut{};  // fields with a value that the logbook has no place for
    CharacterCounts characters{};        // outside ASCII
    bool frequencyFromBand = false;      // the frequency is that of a BAND given without FREQ

    bool Refused() const { return !refusal.empty(); }
    bool Changed() const { return !changes.empty(); }
    void Change(std::string_view field, std::string reason) {
        changes.push_back({std::string(field), std::move(reason)});
    }
};

// The findings of many records. Each record with a refusal or a change gives lines of its own,
// "<prefix><place>: ...", in the order the records came; the rest is counted.
class TransferSummary {
public:
    explicit TransferSummary(std::string prefix) : prefix_(std::move(prefix)) {}

    void Add(const RecordNotes& notes);
    // A record the reader could not make sense of, skipped.
    void AddBroken(std::size_t line, std::string_view reason);

    int Records() const { return records_; }  // every record met, broken ones too
    int Refused() const { return refused_; }
    int Broken() const { return broken_; }
    int Changed() const { return changed_; }  // taken with a value cut or changed
    int FrequenciesFromBand() const { return frequenciesFromBand_; }
    const std::map<std::string, int>& LeftOut() const { return leftOut_; }
    const CharacterCounts& Characters() const { return characters_; }
    // Nothing refused, broken or changed.
    bool Clean() const { return refused_ == 0 && broken_ == 0 && changed_ == 0; }

    // The lines of the records, then a line each for the counts, the fields left out and the
    // characters outside ASCII (the last two only when there are any).
    void Write(std::ostream& out) const;

private:
    std::string prefix_;
    std::vector<std::string> lines_;
    int records_ = 0;
    int refused_ = 0;
    int broken_ = 0;
    int changed_ = 0;
    int frequenciesFromBand_ = 0;
    std::map<std::string, int> leftOut_;
    CharacterCounts characters_;
};

}  // namespace kestrel
