#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "adif/adif_record.hpp"

// Reads the records of an ADI file from a stream, leniently and in large chunks: field names in
// any case (kept as written), type indicators (kept), header text or none, <EOH> and <EOR> in
// any case, any line ends, any bytes in the data. Whatever the file holds, reading ends, and it
// keeps at most one record of bounded size in memory: a field keeps its data whole up to
// kMaxKeptBytes (no real value comes near it) and skips the rest of a longer one as it streams
// past; a length past the end of a file is found before anything is read; a record of more than
// kMaxFields fields is broken.
//
// A broken record (a length that is not a number, data running past the end of the file or on
// over an <EOR> into the text behind it, a tag never closed, the file ending before <EOR>) is
// reported with the line it began on and why, and skipped: reading goes on after its <EOR>. When
// the stream's size is known (a file), a length past its end is found before the data is read, and
// reading resumes right after the tag, so the records behind it are not lost.
namespace kestrel {

inline constexpr std::size_t kMaxKeptBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxFields = 500;

enum class ReadStatus { kRecord, kBroken, kEnd };

class AdifReader {
public:
    explicit AdifReader(std::istream& in);

    // The next record. kBroken: record.line is where the broken record began and reason says
    // what is wrong with it; its fields are not to be used.
    ReadStatus Next(AdifRecord& record, std::string& reason);

    // The fields before <EOH>, once it has been read past.
    const AdifRecord& Header() const { return header_; }
    // Whether a field, <EOH> or <EOR> has been met: the file is ADI.
    bool SawAdif() const { return sawAdif_; }
    std::uint64_t BytesRead() const { return consumed_; }
    std::uint64_t Reads() const { return reads_; }  // reads from the stream

private:
    struct Tag;
    enum class Data { kTaken, kPastEnd, kOverRecordEnd, kEndedEarly };

    void Fill();
    std::size_t Available(std::size_t wanted);
    void Consume(std::size_t count);
    void Advance(std::size_t count);  // over bytes without a line end
    bool FindTag();
    bool ReadPlainTag(Tag& tag);
    Tag ReadTag();
    Data TakeData(std::uint64_t length, std::string* kept, AdifField::Fit& fit);

    std::istream& in_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::uint64_t consumed_ = 0;
    std::optional<std::uint64_t> size_;  // of the stream from where reading began, when known
    std::uint64_t reads_ = 0;
    std::size_t line_ = 1;
    bool started_ = false;
    // Before the first field of a file that begins with text: what is not a field is text.
    bool headerText_ = false;
    bool sawAdif_ = false;
    std::uint64_t taken_ = 0;       // the bytes of the last data read by characters
    std::string name_;              // of the last field's tag
    std::string type_;              // its type indicator, empty when it has none
    std::vector<AdifField> spare_;  // fields to fill again
    AdifRecord header_;
};

}  // namespace kestrel
