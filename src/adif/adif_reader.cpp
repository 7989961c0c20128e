/*
 * Splits a stream of ADI text into records of named fields, holding a window of the stream in one
 * buffer instead of the whole file. Next drives it: FindTag moves to the next "<", ReadTag says
 * what stands there, and TakeData takes the data a field's length announces. What was read is
 * passed on through name_, type_ and taken_, which hold good only until the next tag or data. A
 * record with a fault is still read on to its <EOR>, so that the record after it starts in the
 * right place.
 */
#include "adif/adif_reader.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "adif/plain_text.hpp"

namespace kestrel {

namespace {

// The buffer holds two of these, so data of kLookahead bytes and the kMaxTag bytes after it (65536
// + 128 of 131072) fit in it together.
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kMaxTag = 128;  // bytes between "<" and ">"
// Data up to this length is looked over for a record's end before it is taken.
constexpr std::size_t kLookahead = kChunk;
// Blanks around the parts of a tag.
constexpr std::string_view kBlanks = " \t";

// The bytes of a field name: printable ASCII but for the separators of a tag.
constexpr std::array<bool, 256> kNameChars = [] {
    std::array<bool, 256> table{};
    // The range starts after the blank and ends before DEL, so a name with a blank inside is no
    // name.
    for (int c = '!'; c < 127; ++c)
        table[static_cast<std::size_t>(c)] =
            std::string_view(",:<>{}").find(static_cast<char>(c)) == std::string_view::npos;
    return table;
}();

bool IsNameChar(char c) {
    // A plain char may be negative for bytes from 0x80 on, which would index before the table.
    return kNameChars[static_cast<unsigned char>(c)];
}

// A tag's text for a message: printable ASCII, at most 24 characters.
std::string Shown(std::string_view text) {
    // The closing ">" is left to the caller, as only some of the tags shown have one.
    std::string shown = "<";
    for (char c : text.substr(0, 24))
        shown += c >= ' ' && c < 127 ? c : '?';
    return shown + (text.size() > 24 ? "..." : "");
}

// "NAME:" at the start: the text is meant as a data specifier.
bool LooksLikeSpecifier(std::string_view text) {
    // Without a colon the whole text is taken as the name here; the test of colon below then turns
    // it down.
    std::size_t colon = text.find(':');
    std::string_view name = Trimmed(text.substr(0, colon), kBlanks);
    return colon != std::string_view::npos && !name.empty() &&
           std::all_of(name.begin(), name.end(), IsNameChar);
}

// "<EOR>" in any case inside data: the data's length reaches into the next record.
bool HoldsRecordEnd(const char* data, std::size_t length) {
    const char* end = data + length;
    // Five bytes are the length of "<EOR>", so a "<" closer to the end than that cannot start one
    // inside the data.
    for (const char* at = data; end - at >= 5; ++at) {
        at = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(end - at)));
        if (at == nullptr || end - at < 5) return false;
        if (SameName({at + 1, 3}, "EOR") && at[4] == '>') return true;
    }
    return false;
}

bool IsBlankRun(const char* from, const char* to) {
    return std::all_of(from, to,
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// How the length fits data of count bytes at data, available bytes being in the buffer; a data
// of count characters ends at end then.
AdifField::Fit FitOf(const char* data, std::size_t count, std::size_t available, std::size_t& end) {
    // The caller has at least count bytes available. The search for the next tag starts behind
    // them, so a "<" inside the data does not count as a tag.
    const char* limit = data + available;
    const char* tag = static_cast<const char*>(std::memchr(data + count, '<', available - count));
    if (tag == nullptr) tag = limit;
    if (IsBlankRun(data + count, tag)) return AdifField::Fit::kBytes;
    if (std::all_of(data, tag, [](char c) { return (c & 0x80) == 0; })) {
        return AdifField::Fit::kBytes;  // text between fields, as some writers leave it
    }
    // Some writers give the length in characters of UTF-8. "<NAME:4>José " has 5 bytes of data:
    // after 4 bytes the second half of the "é" is left over, which is no blank, while 4 characters
    // end right before the blank, so end becomes 5.
    const char* at = data;
    for (std::size_t characters = 0; characters < count && at < tag; ++characters) {
        ++at;
        // Bytes of the form 10xxxxxx continue a character and are passed with its first byte.
        while (at < tag && (static_cast<unsigned char>(*at) & 0xC0) == 0x80)
            ++at;
    }
    if (!IsBlankRun(at, tag)) return AdifField::Fit::kTextAfter;
    end = static_cast<std::size_t>(at - data);
    return AdifField::Fit::kCharacters;
}

std::string Bytes(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

}  // namespace

// A field's tag leaves its name as written in name_ and its type indicator in type_.
struct AdifReader::Tag {
    // kText is a "<" that starts no tag, kNoLength a closed tag without a colon, kBad one meant as
    // a field that cannot be read as such. Only kField uses length; only kNoLength and kBad carry
    // a problem.
    enum Kind { kText, kEndOfHeader, kEndOfRecord, kField, kNoLength, kBad } kind = kText;
    std::uint64_t length = 0;
    std::string problem{};
};

// Finds out how many bytes lie ahead by going to the end and back. A stream that cannot do so
// leaves size_ unset, and lengths are then checked only by running into the end.
AdifReader::AdifReader(std::istream& in) : in_(in), buffer_(2 * kChunk) {
    std::istream::pos_type start = in_.tellg();
    if (start != std::istream::pos_type(-1)) {
        in_.seekg(0, std::ios::end);
        std::istream::pos_type stop = in_.tellg();
        in_.seekg(start);
        if (in_ && stop != std::istream::pos_type(-1) && stop >= start) {
            size_ = static_cast<std::uint64_t>(stop - start);
        }
    }
    // A seek that failed leaves its error state set, and each later read would fail with it.
    in_.clear();
}

// Moves the unread bytes to the front and reads behind them, so pointers and views into the buffer
// do not outlive a call. With the buffer full of unread bytes it does nothing.
void AdifReader::Fill() {
    if (eof_) return;
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    std::size_t room = buffer_.size() - end_;
    if (room == 0) return;
    in_.read(buffer_.data() + end_, static_cast<std::streamsize>(room));
    ++reads_;
    auto got = static_cast<std::size_t>(std::max<std::streamsize>(in_.gcount(), 0));
    end_ += got;
    // A read that gives less than was asked for is the end of the stream; no further read is
    // tried.
    if (got < room || !in_) eof_ = true;
}

// Gives the bytes ready at pos_, which may be more than wanted, and are fewer only at the end of
// the stream. wanted must not exceed the buffer's size, or the loop would not end.
std::size_t AdifReader::Available(std::size_t wanted) {
    while (end_ - pos_ < wanted && !eof_)
        Fill();
    return end_ - pos_;
}

// Passes over bytes and counts their line ends, which the line numbers in messages rest on.
void AdifReader::Consume(std::size_t count) {
    const char* from = buffer_.data() + pos_;
    line_ += static_cast<std::size_t>(std::count(from, from + count, '\n'));
    pos_ += count;
    consumed_ += count;
}

// Like Consume without the count of lines, for bytes known to hold no line end.
void AdifReader::Advance(std::size_t count) {
    pos_ += count;
    consumed_ += count;
}

// Leaves pos_ on the "<" itself. Text before it is dropped; false means the stream is used up.
bool AdifReader::FindTag() {
    for (;;) {
        const char* from = buffer_.data() + pos_;
        const void* at = std::memchr(from, '<', end_ - pos_);
        if (at != nullptr) {
            Consume(static_cast<std::size_t>(static_cast<const char*>(at) - from));
            return true;
        }
        Consume(end_ - pos_);
        if (eof_) return false;
        Fill();
    }
}

// The quick way for tags written without blanks, such as "<QSO_DATE:8:D>". On false nothing is
// consumed and name_ and type_ are untouched, so ReadTag can start again from the same "<".
bool AdifReader::ReadPlainTag(Tag& tag) {
    const char* start = buffer_.data() + pos_;
    const char* end = buffer_.data() + end_;
    const char* at = start + 1;
    if (end - at >= 4 && SameName({at, 3}, "EOR") && at[3] == '>') {
        Advance(5);
        tag.kind = Tag::kEndOfRecord;
        return true;
    }
    while (at < end && IsNameChar(*at))
        ++at;
    const char* nameEnd = at;
    if (nameEnd == start + 1 || at == end || *at++ != ':') return false;
    const char* digits = at;
    std::uint64_t length = 0;
    // Nineteen digits stay below 2^64, so the sum cannot overflow. A twentieth digit is then
    // neither ":" nor ">", and the tag goes to the slower way, which caps the length.
    for (; at < end && *at >= '0' && *at <= '9' && at - digits < 19; ++at)
        length = length * 10 + static_cast<std::uint64_t>(*at - '0');
    if (at == digits || at == end) return false;
    const char* type = at;
    if (*at == ':') {
        type = at + 1;
        while (++at < end && IsNameChar(*at)) {
        }
    }
    if (at == end || *at != '>') return false;
    name_.assign(start + 1, nameEnd);
    type_.assign(type, at);
    Advance(static_cast<std::size_t>(at + 1 - start));
    tag.kind = Tag::kField;
    tag.length = length;
    return true;
}

AdifReader::Tag AdifReader::ReadTag() {
    // Asked for before any pointer is taken, since filling may move the bytes. The 2 are the "<"
    // and ">" around the tag.
    const std::size_t available = Available(kMaxTag + 2);
    if (Tag tag; ReadPlainTag(tag)) return tag;
    const char* start = buffer_.data() + pos_;
    const std::size_t limit = std::min(available, kMaxTag + 2);
    std::size_t close = 1;
    while (close < limit && start[close] != '>' && start[close] != '<')
        ++close;
    std::string_view content(start + 1, close - 1);
    if (close < limit && start[close] == '>') {
        // Only pos_ moves here, not the bytes, so content stays readable below.
        Consume(close + 1);
        std::string_view word = Trimmed(content, kBlanks);
        if (SameName(word, "EOR")) return {Tag::kEndOfRecord};
        if (SameName(word, "EOH")) return {Tag::kEndOfHeader};
        std::size_t colon = content.find(':');
        if (colon == std::string_view::npos) {
            return {Tag::kNoLength, 0, "a tag without a length (\"" + Shown(content) + ">\")"};
        }
        std::string_view name = Trimmed(content.substr(0, colon), kBlanks);
        if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameChar)) {
            return {Tag::kBad, 0, "a tag that is not a field (\"" + Shown(content) + ">\")"};
        }
        name_.assign(name);
        std::string_view rest = content.substr(colon + 1);
        const std::size_t typeColon = rest.find(':');
        std::string_view digits = Trimmed(rest.substr(0, typeColon), kBlanks);
        type_.assign(typeColon == std::string_view::npos
                         ? std::string_view()
                         : Trimmed(rest.substr(typeColon + 1), kBlanks));
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(),
                                           [](char c) { return c >= '0' && c <= '9'; })) {
            return {Tag::kBad, 0,
                    "the length of " + name_ + " is not a number (\"" + Shown(content) + ">\")"};
        }
        constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t length = 0;
        for (char c : digits) {
            auto digit = static_cast<std::uint64_t>(c - '0');
            // A length too large for 64 bits stays at the largest value instead of wrapping to a
            // small one that would look right.
            length = length > (kMost - digit) / 10 ? kMost : length * 10 + digit;
        }
        return {Tag::kField, length, {}};
    }
    if (!LooksLikeSpecifier(content)) {
        // Only the "<" is passed, so a real tag soon after it, as in "a < b <EOH>", is still
        // found.
        Consume(1);
        return {Tag::kText};
    }
    std::string problem = close >= available && eof_
                              ? "the file ends inside a tag (\"" + Shown(content) + "\")"
                              : "a tag that is never closed (\"" + Shown(content) + "\")";
    // Stops before the "<" that cut this tag short, so that it is read as a tag of its own.
    Consume(close < limit ? close : 1);
    return {Tag::kBad, 0, std::move(problem)};
}

// With kPastEnd and kOverRecordEnd the data is left unread, so the search for tags goes on right
// behind the field's tag and finds the <EOR> that the length would have skipped. A null kept
// passes over the data without storing it.
AdifReader::Data AdifReader::TakeData(std::uint64_t length, std::string* kept,
                                      AdifField::Fit& fit) {
    fit = AdifField::Fit::kBytes;
    // Subtracting instead of adding keeps a length near 2^64 from wrapping.
    if (size_ && length > *size_ - consumed_) return Data::kPastEnd;
    if (length <= kLookahead) {
        auto count = static_cast<std::size_t>(length);
        // The bytes beyond count let FitOf see what follows the data.
        const std::size_t available = Available(count + kMaxTag);
        if (available < count) {
            Consume(available);
            return Data::kEndedEarly;
        }
        const char* data = buffer_.data() + pos_;
        // Data holding "<EOR>" is taken when a blank, a line end or the next tag follows it, as
        // a writer puts it; else its length reaches into the next record.
        bool separated = available == count ||
                         std::string_view(" \t\r\n<").find(data[count]) != std::string_view::npos;
        // In "<NAME:10>Ann<EOR><CALL:4>" the ten bytes are "Ann<EOR><C" and an "A" follows, so the
        // length is refused and the CALL stays with the next record.
        if (!separated && HoldsRecordEnd(data, count)) return Data::kOverRecordEnd;
        if (kept != nullptr) {
            std::size_t end = count;
            fit = FitOf(data, count, available, end);
            count = end;
            taken_ = count;
        }
        // A longer value is cut here, yet all its bytes are consumed, which keeps the reading in
        // step.
        if (kept != nullptr) kept->assign(data, std::min(count, kMaxKeptBytes));
        Consume(count);
        return Data::kTaken;
    }
    if (kept != nullptr) kept->clear();
    // Data longer than the lookahead goes through the buffer piece by piece, without the checks
    // for a record's end or for a length in characters.
    for (std::uint64_t left = length; left > 0;) {
        if (Available(1) == 0) return Data::kEndedEarly;
        std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, end_ - pos_));
        if (kept != nullptr && kept->size() < kMaxKeptBytes) {
            kept->append(buffer_.data() + pos_, std::min(count, kMaxKeptBytes - kept->size()));
        }
        Consume(count);
        left -= count;
    }
    return Data::kTaken;
}

ReadStatus AdifReader::Next(AdifRecord& record, std::string& reason) {
    // The fields of the last record serve again where they are, with the room their texts had;
    // those of a longer record wait in spare_. used counts the fields of this record.
    std::size_t used = 0;
    auto close = [&record, &used, this](ReadStatus status) {
        for (std::size_t i = used; i < record.fields.size(); ++i)
            spare_.push_back(std::move(record.fields[i]));
        record.fields.resize(used);
        return status;
    };
    record.line = 0;
    reason.clear();
    if (!started_) {
        started_ = true;
        // A file that does not start with "<" starts with header text, where bad tags are passed
        // over until the first field or <EOH>.
        headerText_ = Available(1) > 0 && buffer_[pos_] != '<';
    }
    std::size_t tagLine = 0;
    // Keeps the first fault and its line. A reason that is not empty marks the record as broken
    // for the rest of the loop.
    auto fail = [&](std::string why) {
        if (record.line == 0) record.line = tagLine;
        if (reason.empty()) reason = std::move(why);
    };
    for (;;) {
        if (!FindTag()) {
            // An unfinished record is reported as broken once; the next call then finds nothing
            // pending and gives kEnd.
            if (reason.empty() && used == 0) return close(ReadStatus::kEnd);
            fail("the file ends before the record's <EOR>");
            return close(ReadStatus::kBroken);
        }
        tagLine = line_;
        Tag tag = ReadTag();
        if (tag.kind == Tag::kEndOfHeader || tag.kind == Tag::kEndOfRecord ||
            tag.kind == Tag::kField) {
            sawAdif_ = true;
        }
        switch (tag.kind) {
            case Tag::kText:
                break;
            case Tag::kEndOfHeader:
                // The fields gathered so far were the header's, not a record's. They move to
                // header_, or are dropped if one of them was at fault, and a record starts afresh.
                close(ReadStatus::kRecord);
                if (reason.empty()) header_.fields = std::move(record.fields);
                record.fields.clear();
                used = 0;
                header_.line = record.line;
                record.line = 0;
                reason.clear();
                headerText_ = false;
                break;
            case Tag::kEndOfRecord:
                if (!reason.empty()) return close(ReadStatus::kBroken);
                if (used > 0) return close(ReadStatus::kRecord);
                // An <EOR> with no field before it is passed over, not given as an empty record.
                break;
            case Tag::kNoLength:
                // Before a record's first field such a tag is taken for text between records.
                if (used > 0) fail(std::move(tag.problem));
                break;
            case Tag::kBad:
                if (!headerText_) fail(std::move(tag.problem));
                break;
            case Tag::kField: {
                if (record.line == 0) record.line = tagLine;
                headerText_ = false;
                AdifField* field = nullptr;
                if (reason.empty() && used >= kMaxFields) {
                    // field stays null, so the data is still passed over and its content is not
                    // mistaken for tags.
                    fail("more than " + std::to_string(kMaxFields) + " fields");
                } else if (reason.empty()) {
                    if (used == record.fields.size()) {
                        if (spare_.empty()) {
                            record.fields.emplace_back();
                        } else {
                            record.fields.push_back(std::move(spare_.back()));
                            spare_.pop_back();
                        }
                    }
                    field = &record.fields[used++];
                    field->name.assign(name_);
                    field->type.assign(type_);
                    field->length = tag.length;
                }
                AdifField::Fit fit = AdifField::Fit::kBytes;
                Data data = TakeData(tag.length, field ? &field->value : nullptr, fit);
                if (data == Data::kTaken) {
                    if (field != nullptr) {
                        field->fit = fit;
                        // Read by characters, the length is that of the bytes taken.
                        if (fit == AdifField::Fit::kCharacters) field->length = taken_;
                    }
                    break;
                }
                // Gives the place back, so a field without its data does not count as part of the
                // record.
                if (field != nullptr) --used;
                const std::string what = "the data of " + name_ + " (" + Bytes(tag.length) + ")";
                if (data == Data::kPastEnd) fail(what + " runs past the end of the file");
                if (data == Data::kOverRecordEnd) fail(what + " runs over the end of the record");
                if (data == Data::kEndedEarly) fail("the file ends inside the data of " + name_);
                break;
            }
        }
    }
}

}  // namespace kestrel
