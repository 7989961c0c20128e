/*
 * Looks up fields by a scan in file order and appends new ones as whole, fitting data.
 */
#include "adif/adif_record.hpp"

#include "adif/plain_text.hpp"

namespace kestrel {

const AdifField* AdifRecord::Find(std::string_view name) const {
    for (const AdifField& field : fields) {
        // An empty field is passed over, so a later one of that name with a value is found
        // instead.
        if (!field.value.empty() && SameName(field.name, name)) return &field;
    }
    return nullptr;
}

void AdifRecordSink::Field(std::string_view name, std::string_view value, std::string_view type) {
    record_.fields.push_back({std::string(name), std::string(value), value.size(),
                              AdifField::Fit::kBytes, std::string(type)});
}

}  // namespace kestrel
