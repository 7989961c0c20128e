#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One record of an ADI file as a list of fields, and the receiver of fields a record is
// written to: the file writer, or a record in memory.
namespace kestrel {

struct AdifField {
    // How the length of the specifier fits its data. Text that is not blank between the data
    // and the next tag, with bytes outside ASCII about it, is the mark of a writer that counted
    // UTF-8 characters instead of bytes.
    enum class Fit {
        kBytes,       // as the standard has it
        kCharacters,  // the length counts UTF-8 characters: the data was read by characters
        kTextAfter,   // text is left after the data, and reading by characters does not end it
    };
    std::string name;          // as written
    std::string value;         // the data, at most the first kMaxKeptBytes of it
    std::uint64_t length = 0;  // the length of the data in the file
    Fit fit = Fit::kBytes;
    std::string type{};  // the type indicator ("S", "N", ...), empty when it had none
    bool Cut() const { return length > value.size(); }
};

struct AdifRecord {
    std::vector<AdifField> fields;
    std::size_t line = 0;  // the line of its first tag, from 1

    // The first field of that upper-case name, in any case, with a value; nullptr when there is
    // none.
    const AdifField* Find(std::string_view name) const;
};

class AdifFieldSink {
public:
    virtual ~AdifFieldSink() = default;
    // A field with its type indicator, "" for none.
    virtual void Field(std::string_view name, std::string_view value,
                       std::string_view type = {}) = 0;
};

// Collects the fields given to it into a record.
class AdifRecordSink final : public AdifFieldSink {
public:
    explicit AdifRecordSink(AdifRecord& record) : record_(record) {}
    void Field(std::string_view name, std::string_view value, std::string_view type = {}) override;

private:
    AdifRecord& record_;
};

}  // namespace kestrel
