/*
 * Converts between bytes and the text of a JSON number array without a JSON library. Parsing sizes
 * the output from the comma count, writes through a raw pointer and trims at the end. Writing adds
 * up the exact text length from a table built at compile time, then fills the grown string in
 * place. Both need the first count to cover everything the second pass writes.
 */
#include "core/byte_array.hpp"

#include <algorithm>
#include <array>

namespace pollux::core {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct DecimalTable {
  std::array<std::array<char, 3>, 256> digits{};
  std::array<std::uint8_t, 256> length{};
  constexpr DecimalTable() {
    for (int v = 0; v < 256; ++v) {
      const int n = v >= 100 ? 3 : v >= 10 ? 2 : 1;
      length[v] = static_cast<std::uint8_t>(n);
      int rest = v;
      // Fills from the last digit backwards: 205 gives '5', then '0', then '2'.
      for (int i = n - 1; i >= 0; --i) {
        digits[v][i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
      }
    }
  }
};
constexpr DecimalTable kDecimal;

}  // namespace

// The content of `out` counts only when this returns true; a failure can leave it oversized and
// partly filled.
bool parse_byte_array(std::string_view text, std::vector<std::uint8_t>& out) {
  out.clear();
  const char* p = text.data();
  const char* const end = p + text.size();
  if (p == end || *p != '[') return false;
  ++p;
  // Every element but the last is followed by a comma: sizing by commas avoids the doubling
  // copies of a growing vector.
  out.resize(static_cast<std::size_t>(std::count(p, end, ',')) + 1);
  // Stays within the buffer: each write after the first follows a consumed comma, and all commas
  // were counted.
  std::uint8_t* next = out.data();
  const auto skip_blanks = [&] {
    while (p != end && is_blank(*p)) ++p;
  };
  skip_blanks();
  // "[]" was sized for one element, so it needs its own exit.
  if (p != end && *p == ']') {
    out.clear();
    return ++p == end;
  }
  while (true) {
    skip_blanks();
    if (p == end || !is_digit(*p)) return false;
    // At most three digits are read, so the value cannot overflow: "256" fails the range check,
    // "1234" fails on its fourth digit.
    unsigned value = unsigned(*p++ - '0');
    if (p != end && is_digit(*p)) {
      if (value == 0) return false;  // no leading zeros
      value = value * 10 + unsigned(*p++ - '0');
      if (p != end && is_digit(*p)) value = value * 10 + unsigned(*p++ - '0');
    }
    if (value > 255) return false;
    if (p != end && (is_digit(*p) || *p == '.' || *p == 'e' || *p == 'E')) return false;
    *next++ = static_cast<std::uint8_t>(value);
    if (p != end && *p == ',') {  // the common case: no blanks
      ++p;
      continue;
    }
    skip_blanks();
    if (p == end) return false;
    if (*p == ']') {
      out.resize(static_cast<std::size_t>(next - out.data()));
      return ++p == end;
    }
    if (*p++ != ',') return false;
  }
}

void append_byte_array_json(std::string& out, std::span<const std::uint8_t> bytes) {
  // Brackets, separating commas and digits: the bytes 7 and 205 take 2 + 1 + 4 = 7 characters,
  // "[7,205]".
  std::size_t size = 2 + (bytes.empty() ? 0 : bytes.size() - 1);
  for (const std::uint8_t b : bytes) size += kDecimal.length[b];
  const std::size_t start = out.size();
  out.resize(start + size);
  char* p = out.data() + start;
  *p++ = '[';
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) *p++ = ',';
    const std::uint8_t b = bytes[i];
    for (int d = 0; d < kDecimal.length[b]; ++d) *p++ = kDecimal.digits[b][d];
  }
  *p = ']';
}

std::string byte_array_json(std::span<const std::uint8_t> bytes) {
  std::string out;
  append_byte_array_json(out, bytes);
  return out;
}

}  // namespace pollux::core
