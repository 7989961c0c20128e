#include "adif/adif_writer.hpp"

#include <charconv>
#include <cstring>

namespace kestrel {

namespace {

// Large enough that the stream sees few writes, small enough to stay in the cache.
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::string_view kLineEnd = "\r\n";
// What a field's tag adds to its name and type at most: " <", ":", its length, ":", ">".
constexpr std::size_t kTagRoom = 2 + 1 + 20 + 1 + 1;

std::string Digits(int value, int width) {
    std::string text = std::to_string(value);
    return text.size() < static_cast<std::size_t>(width)
               ? std::string(static_cast<std::size_t>(width) - text.size(), '0') + text
               : text;
}

// Two moves of a fixed size, the first and the last size bytes of 2 * size at most: a few
// instructions where a call would cost more than the copy.
template <std::size_t size>
void CopyEnds(const char* from, std::size_t count, char* to) {
    char first[size];
    char last[size];
    std::memcpy(first, from, size);
    std::memcpy(last, from + count - size, size);
    std::memcpy(to, first, size);
    std::memcpy(to + count - size, last, size);
}

// Copies bytes to at, giving the end; most pieces of a record are short.
char* Copied(std::string_view bytes, char* at) {
    const std::size_t count = bytes.size();
    const char* from = bytes.data();
    if (count > 32) {
        std::memcpy(at, from, count);
    } else if (count >= 16) {
        CopyEnds<16>(from, count, at);
    } else if (count >= 8) {
        CopyEnds<8>(from, count, at);
    } else if (count >= 4) {
        CopyEnds<4>(from, count, at);
    } else if (count >= 2) {
        CopyEnds<2>(from, count, at);
    } else if (count == 1) {
        *at = *from;
    }
    return at + count;
}

}  // namespace

AdifWriter::AdifWriter(std::ostream& out) : out_(out), buffer_(new char[kBufferSize]) {}

AdifWriter::~AdifWriter() {
    Flush();
}

void AdifWriter::WriteHeader(const AdifHeader& header) {
    Put("ADIF export of the Kestrel logbook");
    Put(kLineEnd);
    auto line = [this](std::string_view name, std::string_view value, std::string_view type = {}) {
        Field(name, value, type);
        Put(kLineEnd);
        lineStarted_ = false;
    };
    line("ADIF_VER", "3.1.4");
    line("PROGRAMID", "KESTREL");
    line("PROGRAMVERSION", header.programVersion);
    line("CREATED_TIMESTAMP", Digits(header.date.year, 4) + Digits(header.date.month, 2) +
                                  Digits(header.date.day, 2) + " " + Digits(header.hour, 2) +
                                  Digits(header.minute, 2) + Digits(header.second, 2));
    for (std::size_t i = 0; i < header.userDefinitions.size(); ++i) {
        const StoredField& definition = header.userDefinitions[i];
        line("USERDEF" + std::to_string(i + 1), definition.value, definition.type);
    }
    Put("<EOH>");
    Put(kLineEnd);
}

void AdifWriter::Field(std::string_view name, std::string_view value, std::string_view type) {
    if (value.empty()) return;
    const bool first = !lineStarted_;
    lineStarted_ = true;
    if (kBufferSize - used_ < kTagRoom + name.size() + type.size() + value.size()) {
        // A field that does not fit what is left: its pieces one by one.
        char length[20];
        const char* end = std::to_chars(length, length + sizeof length, value.size()).ptr;
        Put(first ? std::string_view("<") : std::string_view(" <"));
        Put(name);
        Put(":");
        Put(std::string_view(length, static_cast<std::size_t>(end - length)));
        if (!type.empty()) {
            Put(":");
            Put(type);
        }
        Put(">");
        Put(value);
        return;
    }
    char* at = buffer_.get() + used_;
    if (!first) *at++ = ' ';
    *at++ = '<';
    at = Copied(name, at);
    *at++ = ':';
    at = std::to_chars(at, at + 20, value.size()).ptr;
    if (!type.empty()) {
        *at++ = ':';
        at = Copied(type, at);
    }
    *at++ = '>';
    at = Copied(value, at);
    used_ = static_cast<std::size_t>(at - buffer_.get());
}

void AdifWriter::EndRecord() {
    Put(lineStarted_ ? std::string_view(" <EOR>") : std::string_view("<EOR>"));
    Put(kLineEnd);
    lineStarted_ = false;
}

bool AdifWriter::Flush() {
    HandOver();
    out_.flush();
    return static_cast<bool>(out_);
}

void AdifWriter::Put(std::string_view bytes) {
    if (kBufferSize - used_ < bytes.size()) {
        HandOver();
        if (bytes.size() >= kBufferSize) {
            out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return;
        }
    }
    Copied(bytes, buffer_.get() + used_);
    used_ += bytes.size();
}

void AdifWriter::HandOver() {
    if (used_ == 0) return;
    out_.write(buffer_.get(), static_cast<std::streamsize>(used_));
    used_ = 0;
}

}  // namespace kestrel
