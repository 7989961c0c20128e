#include "adif/adif_writer.hpp"

#include <charconv>
#include <cstring>

namespace kestrel {

namespace {

// Large enough that the stream sees few writes, small enough to stay in the cache.
constexpr std::size_t kBufferSize = 256 * 1024;
constexpr std::string_view kLineEnd = "\r\n";
// What a field's tag adds to its name and type at most: " <", ":", its length, ":", ">".
constexpr std::size_t kTagRoom = 2 + 1 + 20 + 1 + 1;

std::string Digits(int value, int width) {
    std::string text = std::to_string(value);
    return text.size() < static_cast<std::size_t>(width)
               ? std::string(static_cast<std::size_t>(width) - text.size(), '0') + text
               : text;
}

char* Copied(std::string_view bytes, char* at) {
    if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    return at + bytes.size();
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
    char tag[kTagRoom];
    char* end = std::to_chars(tag, tag + sizeof tag, value.size()).ptr;
    const std::string_view length(tag, static_cast<std::size_t>(end - tag));
    const std::string_view opening = lineStarted_ ? " <" : "<";
    lineStarted_ = true;
    const std::size_t size = kTagRoom + name.size() + type.size() + value.size();
    if (kBufferSize - used_ < size) {
        // A field that does not fit what is left: its pieces one by one.
        Put(opening);
        Put(name);
        Put(":");
        Put(length);
        if (!type.empty()) {
            Put(":");
            Put(type);
        }
        Put(">");
        Put(value);
        return;
    }
    char* at = Copied(opening, buffer_.get() + used_);
    at = Copied(name, at);
    *at++ = ':';
    at = Copied(length, at);
    if (!type.empty()) {
        *at++ = ':';
        at = Copied(type, at);
    }
    *at++ = '>';
    at = Copied(value, at);
    used_ = static_cast<std::size_t>(at - buffer_.get());
}

void AdifWriter::EndRecord() {
    Put(lineStarted_ ? " <EOR>" : "<EOR>");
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
