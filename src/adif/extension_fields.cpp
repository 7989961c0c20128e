/*
 * Finds which fields of an imported record the contact record cannot give back, and puts them back
 * when the contact is exported. On import, Keep compares the first value of each mapped field with
 * what an export of the new contact would write; it keeps those that differ, along with repeated
 * and unmapped fields and the header definitions these use. On export, ExportWholeContact writes
 * the kept original of a mapped field only when Consistency, by importing it again, finds that it
 * still fits the contact. Otherwise the value made from the contact record stands.
 */
#include "adif/extension_fields.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "adif/contact_import.hpp"
#include "adif/field_names.hpp"
#include "adif/given_back.hpp"
#include "adif/plain_text.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kStationCall = "STATION_CALLSIGN";

bool IsBlank(std::string_view value) {
    return std::all_of(value.begin(), value.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// Gives the first field of that name, blank or not. The pointer goes into record.fields and is
// lost when that vector grows.
const AdifField* FindField(const AdifRecord& record, std::string_view name) {
    auto it = std::find_if(record.fields.begin(), record.fields.end(),
                           [name](const AdifField& f) { return SameName(f.name, name); });
    return it == record.fields.end() ? nullptr : &*it;
}

// Whether the contact record holds what importing these originals in place of the fields its
// export gives would make of them: its own bytes, or those the export alone gives back (where
// the export writes a value otherwise, as text outside ASCII), no value set right by another
// field, and no finding of a field beside them that the export alone does not give.
class Consistency {
public:
    // No logbook is asked here: workedBefore answers false for every key, for the reference and
    // for the trial imports alike, so that the two can be compared. reference_ is built from
    // settings_ and must stay declared after it. base is held by reference and has to outlive this
    // object.
    Consistency(std::string_view contact, const AdifRecord& base, const ExportSettings& settings)
        : contact_(contact),
          base_(base),
          settings_{settings.today, [](std::string_view) { return false; }},
          reference_(ImportContact(base, settings_)) {}

    // Builds the record as it would look with the originals in it and imports that. An original
    // takes the place of the exported field of its name, because the import uses the first of two
    // equal names and would pass over one appended behind it.
    bool Holds(const std::vector<const StoredField*>& originals) const {
        AdifRecord merged = base_;
        for (const StoredField* original : originals) {
            AdifField field{original->name, original->value, original->value.size()};
            auto it = std::find_if(
                merged.fields.begin(), merged.fields.end(),
                [original](const AdifField& f) { return SameName(f.name, original->name); });
            if (it == merged.fields.end())
                merged.fields.push_back(std::move(field));
            else
                *it = std::move(field);
        }
        const ImportedContact imported = ImportContact(merged, settings_);
        // Two results count as a match. The reference is accepted as well because the export may
        // write a value differently from the contact's own bytes, and then even the plain export
        // does not import to those bytes.
        if (imported.contact != contact_ && imported.contact != reference_.contact) return false;
        auto isOriginal = [&originals](std::string_view name) {
            return std::any_of(originals.begin(), originals.end(),
                               [name](const StoredField* f) { return SameName(f->name, name); });
        };
        // A corrected original did not make the contact by itself: another field overruled it, and
        // the matching bytes prove nothing about the value.
        for (const FileValue& value : imported.notes.corrected)
            if (isOriginal(value.field)) return false;
        const std::vector<FieldChange>& known = reference_.notes.changes;
        for (const FieldChange& change : imported.notes.changes) {
            // Findings on the originals themselves are expected, as being changed by the import is
            // a common reason for keeping them. A new finding on another field shows that an
            // original clashes with what is exported beside it.
            if (isOriginal(change.field)) continue;
            if (std::none_of(known.begin(), known.end(), [&change](const FieldChange& k) {
                    return k.field == change.field && k.reason == change.reason;
                })) {
                return false;
            }
        }
        return true;
    }

private:
    std::string_view contact_;
    const AdifRecord& base_;
    ImportSettings settings_;
    ImportedContact reference_;
};

bool HasFieldNamed(const std::vector<StoredField>& fields, AdifName name) {
    return std::any_of(fields.begin(), fields.end(),
                       [name](const StoredField& f) { return SameName(f.name, NameOf(name)); });
}

// A SUBMODE kept whole beside a MODE it does not belong to (SSB and PSK31) made the import note
// the mode; the MODE is kept with it, so that the export gives back the pair as the file had it
// while the record still holds the mode code they made, and neither once the mode was changed.
void KeepModeBesideItsSubmode(const ImportedContact& imported, std::vector<StoredField>& kept) {
    const AdifField* mode = imported.fields[static_cast<std::size_t>(AdifName::kMode)];
    const std::vector<FieldChange>& changes = imported.notes.changes;
    const bool modeNoted = std::any_of(changes.begin(), changes.end(), [](const FieldChange& c) {
        return SameName(c.field, NameOf(AdifName::kMode));
    });
    // Nothing is added when the MODE is already kept, which would otherwise store it twice.
    if (mode == nullptr || !modeNoted || !HasFieldNamed(kept, AdifName::kSubmode) ||
        HasFieldNamed(kept, AdifName::kMode))
        return;
    kept.push_back({mode->name, mode->type, mode->value});
}

}  // namespace

// Collects the header's numbered definitions under the upper-case name of the field each defines.
// The number is checked but not stored: the definition is kept under the bare kUserDefinitionName,
// which is how ExportWholeContact recognises it.
UserFieldDefinitions::UserFieldDefinitions(const AdifRecord& header) {
    for (const AdifField& field : header.fields) {
        const std::string name = UpperCase(field.name);
        if (!name.starts_with(kUserDefinitionName)) continue;
        const std::string_view number = std::string_view(name).substr(kUserDefinitionName.size());
        if (number.empty() ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        StoredField definition{std::string(kUserDefinitionName), field.type, field.value};
        const std::string defined = DefinedFieldName(definition);
        // The name was worked out before the definition is moved from. With emplace the first of
        // two definitions for one field name stays.
        if (!defined.empty()) definitions_.emplace(defined, std::move(definition));
    }
}

// The pointer refers to the entry held here, so this object must outlive its use. Keep also
// compares these pointers to tell whether a definition has been taken already.
const StoredField* UserFieldDefinitions::Find(std::string_view name) const {
    if (definitions_.empty()) return nullptr;
    auto it = definitions_.find(UpperCase(name));
    return it == definitions_.end() ? nullptr : &it->second;
}

std::string DefinedFieldName(const StoredField& definition) {
    const std::string_view value = definition.value;
    // The name ends at the first comma, so "rig,{A,B}" defines "RIG"; without a comma the whole
    // value is the name. A blank name gives empty text, which the constructor skips.
    return UpperCase(Trimmed(value.substr(0, value.find(',')), " \t\r\n"));
}

// The fields an export of the contact writes, by name, in room kept from one contact to the next.
class BeyondRecord::Written final : public AdifFieldSink {
public:
    // Only the flags are reset. written_ still holds text of earlier contacts, so that its memory
    // is reused, and an entry may be read only where has_ is set.
    explicit Written(BeyondRecord& room) : room_(room) { room_.has_.fill(false); }
    void Field(std::string_view name, std::string_view value, std::string_view) override {
        if (std::optional<AdifName> mapped = FindAdifName(name)) {
            const auto at = static_cast<std::size_t>(*mapped);
            room_.written_[at].assign(value);
            room_.has_[at] = true;
        }
    }

private:
    BeyondRecord& room_;
};

std::vector<StoredField> BeyondRecord::Keep(const AdifRecord& record, ImportedContact& imported,
                                            const UserFieldDefinitions& users,
                                            const ExportSettings& settings) {
    // The whole export only for a field the contact's bytes alone do not decide.
    bool exported = false;
    ContactGivesBack contact(imported.contact, settings.today);
    auto givenBack = [&](AdifName name, std::string_view value) {
        // An empty answer means that the contact's bytes do not settle the matter. The full export
        // is then run, at most once for a record, and its result serves the remaining fields.
        if (std::optional<bool> known = contact.Decides(name, value)) return *known;
        if (!exported) {
            Written sink(*this);
            ExportContact(imported.contact, settings, sink);
            exported = true;
        }
        const auto at = static_cast<std::size_t>(name);
        // A field the export did not write is not given back, whatever written_ holds at its
        // place.
        return has_[at] && GivesBack(name, value, written_[at]);
    };
    std::vector<StoredField> kept;
    std::vector<const StoredField*> definitions;
    std::array<bool, kAdifNameCount> met{};
    // The names of the fields that gave the contact its values are known; the others (fields
    // the logbook has no place for, or named twice) are looked up.
    constexpr int kLookedUp = -1;
    names_.assign(record.fields.size(), kLookedUp);
    const AdifField* first = record.fields.data();
    for (int i = 0; i < kAdifNameCount; ++i) {
        const AdifField* given = imported.fields[static_cast<std::size_t>(i)];
        // std::less orders pointers into different arrays too, which a plain < does not promise. A
        // pointer from outside record.fields is passed over, and the field concerned is looked up
        // by name later.
        const std::less<const AdifField*> before;
        if (given != nullptr && !before(given, first) &&
            before(given, first + record.fields.size()))
            names_[static_cast<std::size_t>(given - first)] = i;
    }
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        const AdifField& field = record.fields[i];
        // A blank field is passed over before it is marked as met, so a filled field after a blank
        // one of the same name counts as the first, as it does in the import.
        if (IsBlank(field.value)) continue;
        const std::optional<AdifName> name = names_[i] == kLookedUp
                                                 ? FindAdifName(field.name)
                                                 : std::optional(static_cast<AdifName>(names_[i]));
        // met is set whether or not the value is given back. A second field of the same name thus
        // skips both branches and is kept without a comparison, since the contact took its value
        // from the first.
        if (name && !met[static_cast<std::size_t>(*name)]) {
            const auto at = static_cast<std::size_t>(*name);
            met[at] = true;
            if (givenBack(*name, field.value)) continue;
        } else if (!name) {
            const StoredField* definition = users.Find(field.name);
            // Several fields of one record can share a definition, and it is stored once.
            if (definition != nullptr &&
                std::find(definitions.begin(), definitions.end(), definition) == definitions.end())
                definitions.push_back(definition);
        }
        kept.push_back({field.name, field.type, field.value});
    }
    KeepModeBesideItsSubmode(imported, kept);
    if (kept.empty()) return kept;
    // Definitions go in behind the fields and after the mode check. They cannot be the sole
    // content of kept, as each comes from a field that was kept as well.
    for (const StoredField* definition : definitions)
        kept.push_back(*definition);
    // Being stored is not enough to call a value whole: one that was cut when read, or that had
    // text after it, does not count, and its change stays marked as not kept.
    auto keptWhole = [&record, &kept](std::string_view name) {
        return std::any_of(kept.begin(), kept.end(), [&](const StoredField& stored) {
            const AdifField* read = FindField(record, stored.name);
            return SameName(stored.name, name) && read != nullptr && !read->Cut() &&
                   read->fit != AdifField::Fit::kTextAfter;
        });
    };
    // The mode code stands for MODE and SUBMODE together.
    for (FieldChange& change : imported.notes.changes)
        change.kept = keptWhole(change.field) || (SameName(change.field, NameOf(AdifName::kMode)) &&
                                                  keptWhole(NameOf(AdifName::kSubmode)));
    return kept;
}

RecordNotes ExportWholeContact(std::string_view contact, const std::vector<StoredField>& kept,
                               const ExportSettings& settings, std::string_view stationCall,
                               AdifFieldSink& sink) {
    stationCall = Trimmed(stationCall);
    // With nothing stored there is nothing to weigh, so the export goes straight to the sink
    // without the detour through a collected record and trial imports.
    if (kept.empty()) {
        RecordNotes notes = ExportContact(contact, settings, sink);
        if (!stationCall.empty()) sink.Field(kStationCall, stationCall);
        return notes;
    }
    AdifRecord base;
    AdifRecordSink collect(base);
    RecordNotes notes = ExportContact(contact, settings, collect);
    // The first stored value of each field the record holds, and the store's other fields.
    std::vector<const StoredField*> originals;
    std::vector<const StoredField*> others;
    std::vector<AdifName> met;
    for (const StoredField& field : kept) {
        // A definition belongs in the file's header, not among the fields of a contact.
        if (field.name == kUserDefinitionName) continue;
        const std::optional<AdifName> name = FindAdifName(field.name);
        // Only the first stored value of a mapped name is put to the test; repeats and unmapped
        // names are written as they are, after the rest.
        if (name && std::find(met.begin(), met.end(), *name) == met.end()) {
            met.push_back(*name);
            originals.push_back(&field);
        } else {
            others.push_back(&field);
        }
    }
    std::vector<const StoredField*> used;
    if (!originals.empty()) {
        // Cut to the record's length because Holds compares it with an imported contact, which has
        // exactly that many characters.
        const Consistency consistency(contact.substr(0, contact_record::kLength), base, settings);
        // All originals are tried together first, since some fit only as a set, as a MODE and
        // SUBMODE stored as a pair may. If the set fails, each is tried alone, so that one
        // outdated value does not hold back the others: after an edit of the name in the logbook,
        // the old NAME fails while an untouched COMMENT can still pass.
        if (consistency.Holds(originals)) {
            used = originals;
        } else {
            for (const StoredField* original : originals)
                if (consistency.Holds({original})) used.push_back(original);
        }
    }
    auto usedFor = [&used](std::string_view name) -> const StoredField* {
        auto it = std::find_if(used.begin(), used.end(),
                               [name](const StoredField* f) { return SameName(f->name, name); });
        return it == used.end() ? nullptr : *it;
    };
    // A value written from the store is not one the export changed.
    std::erase_if(notes.changes,
                  [&usedFor](const FieldChange& change) { return usedFor(change.field); });
    // Originals are written where the export had the field, which keeps the export's field order.
    // They carry their stored type, and exported values go without one.
    for (const AdifField& field : base.fields) {
        if (const StoredField* original = usedFor(field.name))
            sink.Field(original->name, original->value, original->type);
        else
            sink.Field(field.name, field.value);
    }
    // An original can belong to a field the export left out altogether, for instance because the
    // contact record has nothing for it. The loop above never met it, so it is added here.
    for (const StoredField* original : used)
        if (FindField(base, original->name) == nullptr)
            sink.Field(original->name, original->value, original->type);
    bool hasStation = false;
    for (const StoredField* field : others) {
        // A station call stored with the contact wins over the one passed in, so the field is not
        // written twice.
        hasStation = hasStation || SameName(field->name, kStationCall);
        sink.Field(field->name, field->value, field->type);
    }
    if (!hasStation && !stationCall.empty()) sink.Field(kStationCall, stationCall);
    return notes;
}

}  // namespace kestrel
