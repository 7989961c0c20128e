#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The binary field encodings of the data files: 2-byte little-endian integers and the 4- and
// 8-byte floating values of Microsoft Binary Format (an 8-bit exponent with bias 128 in the
// last byte, then the sign bit and the mantissa with a hidden leading 1, most significant byte
// first going backwards). Whole numbers and every value IEEE can hold in range convert exactly;
// a decoded double is rounded to the nearest IEEE value.
namespace kestrel {

std::string EncodeInteger16(std::int16_t value);
std::int16_t DecodeInteger16(std::string_view bytes);  // fewer than 2 bytes read as NUL

std::string EncodeMbfSingle(float value);
float DecodeMbfSingle(std::string_view bytes);

std::string EncodeMbfDouble(double value);
double DecodeMbfDouble(std::string_view bytes);

}  // namespace kestrel
