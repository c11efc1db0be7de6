/*
 * Decodes base64 in two passes: the first checks symbols and finds where padding starts, the
 * second gathers six bits per symbol and emits a byte whenever eight are present. The length and
 * padding checks lie between them, so the second pass sees only valid data symbols. Empty text
 * gives an empty result.
 */
#include "host/calendar/strict_base64.hpp"

#include <string>

namespace pollux::calendar {

using webhost::fail;
using webhost::Result;

namespace {

int symbol_value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string symbol_fault(const char* what, unsigned char byte, size_t offset) {
  return std::string(what) + " " + std::to_string(byte) + ", offset " + std::to_string(offset) + ".";
}

}  // namespace

Result<std::vector<std::uint8_t>> decode_strict_base64(std::string_view text) {
  // Symbols: every byte is in the alphabet or is '=', and nothing but '=' follows a '='.
  size_t padding_start = text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '=') {
      if (padding_start == text.size()) padding_start = i;
      continue;
    }
    if (symbol_value(c) < 0) return fail(symbol_fault("Invalid symbol", c, i));
    // The first '=' is reported, not the data behind it: "TQ==TQ==" fails with byte 61 at offset
    // 2.
    if (padding_start != text.size()) return fail(symbol_fault("Invalid symbol", '=', padding_start));
  }
  if (text.size() % 4 != 0) return fail("Invalid input length: " + std::to_string(text.size()));
  size_t padding = text.size() - padding_start;
  size_t tail = padding_start % 4;  // data symbols of the last group
  if (padding > 2 || (padding > 0 && tail + padding != 4) || tail == 1) return fail("Invalid padding");

  std::vector<std::uint8_t> out;
  // Three bytes for each full group, plus at most two from a padded one.
  out.reserve(padding_start / 4 * 3 + 2);
  uint32_t bits = 0;
  int bit_count = 0;
  for (size_t i = 0; i < padding_start; ++i) {
    // For "TWE=", 19 and 22 combine to 1238; shifting out 4 bits gives 77 ('M') and leaves 6.
    // Adding 4 gives 388, so 97 ('a') with 0 left over.
    bits = (bits << 6) | static_cast<uint32_t>(symbol_value(static_cast<unsigned char>(text[i])));
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> bit_count));
      bits &= (1u << bit_count) - 1;
    }
  }
  // Only bits of an incomplete last byte can remain here. "TWF=" leaves 1 and is refused, so no
  // two texts decode to the same bytes. Empty text leaves 0, which keeps the index below from
  // running under zero.
  if (bits != 0) {
    auto last = static_cast<unsigned char>(text[padding_start - 1]);
    return fail(symbol_fault("Invalid last symbol", last, padding_start - 1));
  }
  return out;
}

}  // namespace pollux::calendar
