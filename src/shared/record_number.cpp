/*
 * Accepts shared-block values up to kMaxFileBytes, as no file holds more records than bytes.
 */
#include "shared/record_number.hpp"

#include "shared/data_files.hpp"

namespace kestrel {

RecordNumber RecordNumberOf(double blockValue) {
    auto whole = WholeNumber(blockValue, 0, kMaxFileBytes);
    return whole ? static_cast<RecordNumber>(*whole) : 0;
}

}  // namespace kestrel
