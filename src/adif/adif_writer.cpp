#include "adif/adif_writer.hpp"

#include <algorithm>
#include <charconv>

namespace kestrel {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::string_view kLineEnd = "\r\n";

std::string Digits(int value, int width) {
    std::string text = std::to_string(value);
    return text.size() < static_cast<std::size_t>(width)
               ? std::string(static_cast<std::size_t>(width) - text.size(), '0') + text
               : text;
}

}  // namespace

AdifWriter::AdifWriter(std::ostream& out) : out_(out) {
    buffer_.reserve(kBufferSize + 1024);
}

AdifWriter::~AdifWriter() {
    Flush();
}

void AdifWriter::WriteHeader(const AdifHeader& header) {
    buffer_ += "ADIF export of the Kestrel logbook";
    buffer_ += kLineEnd;
    auto line = [this](std::string_view name, std::string_view value, std::string_view type = {}) {
        Field(name, value, type);
        buffer_ += kLineEnd;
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
    buffer_ += "<EOH>";
    buffer_ += kLineEnd;
}

void AdifWriter::Field(std::string_view name, std::string_view value, std::string_view type) {
    if (value.empty()) return;
    // " <NAME:LENGTH>" put together first, so that the buffer takes two pieces per field.
    char tag[96];
    char* at = tag;
    if (lineStarted_) *at++ = ' ';
    lineStarted_ = true;
    *at++ = '<';
    if (name.size() > sizeof tag - 26) {
        buffer_.append(tag, at);
        buffer_ += name;
        at = tag;
    } else {
        at = std::copy(name.begin(), name.end(), at);
    }
    *at++ = ':';
    at = std::to_chars(at, tag + sizeof tag, value.size()).ptr;
    if (!type.empty()) {
        *at++ = ':';
        buffer_.append(tag, at);
        buffer_ += type;
        at = tag;
    }
    *at++ = '>';
    buffer_.append(tag, at);
    buffer_ += value;
}

void AdifWriter::EndRecord() {
    if (lineStarted_) buffer_ += ' ';
    buffer_ += "<EOR>";
    buffer_ += kLineEnd;
    lineStarted_ = false;
    if (buffer_.size() >= kBufferSize) Flush();
}

bool AdifWriter::Flush() {
    if (!buffer_.empty()) {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }
    out_.flush();
    return static_cast<bool>(out_);
}

}  // namespace kestrel
