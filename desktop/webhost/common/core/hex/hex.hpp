#pragma once
// The one hex helper: digit values and byte text.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pollux {

inline constexpr std::string_view kLowerHexDigits = "0123456789abcdef";
inline constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";

// 0..15, or -1 for a character that is no hex digit.
constexpr int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte as two hex digits.
inline void append_hex_byte(std::string& out, unsigned char byte, std::string_view digits = kLowerHexDigits) {
  out += digits[byte >> 4];
  out += digits[byte & 0xF];
}

// Bytes as lower-case hex text, two digits each.
inline std::string hex_lower(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) append_hex_byte(out, b);
  return out;
}

}  // namespace pollux
