#include "shared/binary_fields.hpp"

#include <bit>
#include <cmath>
#include <limits>

namespace kestrel {

namespace {

// Bytes of a field, NUL-padded to width.
std::string Padded(std::string_view bytes, std::size_t width) {
    std::string field(bytes.substr(0, width));
    field.resize(width, '\0');
    return field;
}

std::uint8_t Byte(const std::string& bytes, std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

// MBF of sign, unbiased exponent e (value = 1.f x 2^e) and a mantissa fraction of bits bits,
// laid out little-endian in width bytes: fraction, then sign bit, then exponent e + 129.
std::string PackMbf(bool negative, int exponent, std::uint64_t fraction, int bits, int width) {
    std::string out(static_cast<std::size_t>(width), '\0');
    int biased = exponent + 129;
    if (biased <= 0) return out;  // too small for the format: zero
    if (biased > 255) {           // too large: the largest value of the format
        biased = 255;
        fraction = (std::uint64_t{1} << bits) - 1;
    }
    std::uint64_t word = fraction | (negative ? std::uint64_t{1} << bits : 0);
    for (int i = 0; i < width - 1; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>(word >> (8 * i));
    out[static_cast<std::size_t>(width - 1)] = static_cast<char>(biased);
    return out;
}

}  // namespace

std::string EncodeInteger16(std::int16_t value) {
    auto bits = static_cast<std::uint16_t>(value);
    return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

std::int16_t DecodeInteger16(std::string_view bytes) {
    std::string field = Padded(bytes, 2);
    return static_cast<std::int16_t>(Byte(field, 0) | (Byte(field, 1) << 8));
}

std::string EncodeMbfDouble(double value) {
    if (value == 0.0 || std::isnan(value)) return std::string(8, '\0');
    bool negative = std::signbit(value);
    if (std::isinf(value)) return PackMbf(negative, 1000, 0, 55, 8);
    int exponent = 0;
    double fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1) x 2^exponent
    // 1.f x 2^(exponent-1); IEEE's 52 fraction bits fit the 55 of MBF exactly.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));  // 53 significant bits
    std::uint64_t bits55 = (mantissa & ((std::uint64_t{1} << 52) - 1)) << 3;
    return PackMbf(negative, exponent - 1, bits55, 55, 8);
}

double DecodeMbfDouble(std::string_view bytes) {
    std::string field = Padded(bytes, 8);
    int biased = Byte(field, 7);
    if (biased == 0) return 0.0;
    std::uint64_t word = 0;
    for (int i = 6; i >= 0; --i)
        word = (word << 8) | Byte(field, static_cast<std::size_t>(i));
    bool negative = (word >> 55) & 1;
    std::uint64_t significand = (word & ((std::uint64_t{1} << 55) - 1)) | (std::uint64_t{1} << 55);
    // 56 significant bits to 53, rounded to nearest, ties to even.
    std::uint64_t kept = significand >> 3;
    std::uint64_t dropped = significand & 7;
    if (dropped > 4 || (dropped == 4 && (kept & 1))) ++kept;
    double magnitude = std::ldexp(static_cast<double>(kept), biased - 129 - 52);
    return negative ? -magnitude : magnitude;
}

std::string EncodeMbfSingle(float value) {
    if (value == 0.0f || std::isnan(value)) return std::string(4, '\0');
    bool negative = std::signbit(value);
    if (std::isinf(value)) return PackMbf(negative, 1000, 0, 23, 4);
    int exponent = 0;
    float fraction = std::frexp(std::fabs(value), &exponent);
    auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24));  // 24 significant bits
    return PackMbf(negative, exponent - 1, mantissa & 0x7FFFFF, 23, 4);
}

float DecodeMbfSingle(std::string_view bytes) {
    std::string field = Padded(bytes, 4);
    int biased = Byte(field, 3);
    if (biased == 0) return 0.0f;
    std::uint32_t word = Byte(field, 0) | (Byte(field, 1) << 8) | (Byte(field, 2) << 16);
    bool negative = (word >> 23) & 1;
    std::uint32_t significand = (word & 0x7FFFFF) | 0x800000;
    float magnitude = std::ldexp(static_cast<float>(significand), biased - 129 - 23);
    if (std::isinf(magnitude)) magnitude = std::numeric_limits<float>::max();
    return negative ? -magnitude : magnitude;
}

}  // namespace kestrel
