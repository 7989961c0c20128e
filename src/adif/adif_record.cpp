#include "adif/adif_record.hpp"

namespace kestrel {

const AdifField* AdifRecord::Find(std::string_view name) const {
    for (const AdifField& field : fields) {
        if (field.name == name && !field.value.empty()) return &field;
    }
    return nullptr;
}

void AdifRecordSink::Field(std::string_view name, std::string_view value) {
    record_.fields.push_back({std::string(name), std::string(value), value.size()});
}

}  // namespace kestrel
