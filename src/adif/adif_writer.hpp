#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "adif/adif_record.hpp"
#include "platform/clock.hpp"
#include "shared/field_store.hpp"

// Writes an ADI file: header text and fields, then one line per record, lines ended by CR LF,
// through a buffer of its own so that the stream sees few large writes.
namespace kestrel {

struct AdifHeader {
    std::string_view programVersion;
    CivilDate date;  // of the file's creation, UTC
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The user fields the records use, each as the type and value of a USERDEFn, numbered from 1.
    std::vector<StoredField> userDefinitions{};
};

class AdifWriter final : public AdifFieldSink {
public:
    explicit AdifWriter(std::ostream& out);
    ~AdifWriter() override;

    // A line of text, then ADIF_VER 3.1.4, PROGRAMID KESTREL, PROGRAMVERSION and
    // CREATED_TIMESTAMP (YYYYMMDD HHMMSS), the user field definitions, and <EOH>.
    void WriteHeader(const AdifHeader& header);
    // A field of the record being written, its length in bytes, its type indicator when given;
    // an empty value is left out.
    void Field(std::string_view name, std::string_view value, std::string_view type = {}) override;
    void EndRecord();
    // Writes out what is buffered; false when the stream has failed.
    bool Flush();

private:
    // Appends bytes, the full buffer handed to the stream first when they do not fit.
    void Put(std::string_view bytes);
    void HandOver();

    std::ostream& out_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool lineStarted_ = false;
};

}  // namespace kestrel
