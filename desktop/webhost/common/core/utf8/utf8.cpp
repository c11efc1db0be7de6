/*
 * Decodes, checks, repairs and writes UTF-8. utf8_sequence_at judges the bytes at one position,
 * and the loops here advance by the length it returns, which is at least 1 even for bad input, so
 * they come to an end.
 */
#include "core/utf8/utf8.hpp"

namespace pollux {

// The lead byte fixes the length and narrows the range of the second byte; later bytes take the
// full 80..BF. That one narrowed range is enough to keep out overlong forms, surrogates and values
// that are too large.
Utf8Sequence utf8_sequence_at(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {1, true};
  std::size_t need;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return {1, false};  // continuation bytes, C0/C1 (always overlong) and F5..FF
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (pos + k >= text.size()) return {k, false};
    const unsigned char b = byte(pos + k);
    // The offending byte is not counted, so it is read again as a possible lead: in E2 82 41 the
    // result is length 2, and 41 then stands as "A".
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return {k, false};
  }
  return {need + 1, true};
}

// Checks nothing, so length must come from a valid Utf8Sequence. E2 82 AC gives 0x2000 | 0x80 |
// 0x2C = 0x20AC.
char32_t utf8_scalar_at(std::string_view text, std::size_t pos, std::size_t length) {
  const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[pos + k])); };
  switch (length) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Sequence seq = utf8_sequence_at(text, pos);
    if (!seq.valid) return false;
    pos += seq.length;
  }
  return true;
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  // A starting size, not a limit: one bad byte grows into the three bytes of U+FFFD.
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Sequence seq = utf8_sequence_at(bytes, pos);
    if (seq.valid) out.append(bytes.substr(pos, seq.length));
    else out.append("\xEF\xBF\xBD");
    pos += seq.length;
  }
  return out;
}

// Expects a scalar value and does not test for surrogates or values past U+10FFFF. 0x20AC is
// written as E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace pollux
