/*
 * Turns the outcome of a store load into lines for the operator, the damage first and then the
 * dropped entries in the order the load lists them.
 */
#include "shared/field_store_notes.hpp"

namespace kestrel {

std::vector<std::string> FieldStoreNotes(const FieldStoreLoad& load) {
    std::vector<std::string> notes;
    if (load.damage) {
        const std::string store =
            "the extension store " + std::string(kFieldStoreName) + " is damaged (" + *load.damage;
        // Either branch closes the parenthesis opened in store; an empty setAsideAs leaves no name
        // to tell.
        notes.push_back(load.setAsideAs.empty()
                            ? store + "): its fields are left out; the contacts are untouched."
                            : store + "): it is kept as " + load.setAsideAs +
                                  " and a new one is begun; the contacts are untouched.");
    }
    for (const std::uint64_t record : load.dropped) {
        // A record of 0 would wrap round to the largest 64-bit number.
        notes.push_back("entry " + std::to_string(record - 1) +
                        ": its extension fields were dropped: the contact was changed or "
                        "deleted by a program that does not know them.");
    }
    return notes;
}

}  // namespace kestrel
