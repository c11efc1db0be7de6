/*
 * Works on UTF-8 one code point at a time: decodeUtf8 is the single decoder, and trim and quote
 * both walk their input through it. Malformed input never stops a walk, because each bad byte is
 * consumed alone and reported through a flag, so callers can keep or escape the original byte. The
 * number and hex helpers at the end stand apart from the decoder and share no state with it.
 */
#include "core/text.hpp"

#include <charconv>
#include <cmath>

namespace qm {

// The caller must ensure i < s.size(), since the lead byte is read unchecked. For C3 A9 the lead
// gives length 2 and bits 0x03, the second byte adds 0x29, and (0x03 << 6) | 0x29 is U+00E9.
char32_t decodeUtf8(std::string_view s, size_t& i, bool& valid) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  valid = true;
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  }
  // A length of 0 means a stray continuation byte or an impossible lead. The second test catches a
  // sequence cut off by the end of the text, before the loop reads past it.
  if (len == 0 || i + len > s.size()) {
    valid = false;
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      valid = false;
      // Advancing by one rather than by len lets decoding resume at the byte that broke the
      // sequence, which may start a valid character.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms, values past the Unicode range and surrogates. C0 80, for instance,
  // decodes to 0, below the two-byte minimum of 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    valid = false;
    ++i;
    return 0xFFFD;
  }
  i += len;
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isUnicodeSpace(char32_t cp) {
  switch (cp) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

std::string trim(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size()) {
    size_t next = begin;
    bool valid = false;
    if (!isUnicodeSpace(decodeUtf8(s, next, valid)) || !valid) break;
    begin = next;
  }
  // UTF-8 is decoded forwards only, so the end is found by remembering the position after the last
  // character that is not a space. Spaces inside the text are passed over and then covered by a
  // later update. Invalid bytes count as text and are kept.
  size_t end = begin;
  for (size_t i = begin; i < s.size();) {
    bool valid = false;
    const char32_t cp = decodeUtf8(s, i, valid);
    if (!valid || !isUnicodeSpace(cp)) end = i;
  }
  return std::string(s.substr(begin, end - begin));
}

bool isBlank(std::string_view s) { return trim(s).empty(); }

namespace {

// Characters a terminal would not show as themselves: controls, format
// characters, separators other than the ASCII space, private use, non-characters.
bool isPrintable(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD) return false;
  if (cp != ' ' && isUnicodeSpace(cp)) return false;
  if ((cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
      (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF || (cp >= 0xFFF9 && cp <= 0xFFFB))
    return false;
  if ((cp >= 0x0600 && cp <= 0x0605) || cp == 0x061C || cp == 0x06DD || cp == 0x070F ||
      cp == 0x180E)
    return false;
  if ((cp >= 0xE000 && cp <= 0xF8FF) || (cp >= 0xE0000 && cp <= 0xE007F) || cp >= 0xF0000) return false;
  // The mask matches the last two code points of every plane, such as U+FFFE and U+1FFFF.
  if ((cp & 0xFFFE) == 0xFFFE || (cp >= 0xFDD0 && cp <= 0xFDEF)) return false;
  return true;
}

void appendHexEscape(std::string& out, char kind, uint32_t v, int digits) {
  static const char* hex = "0123456789abcdef";
  out += '\\';
  out += kind;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(v >> shift) & 0xF];
}

}  // namespace

std::string quote(std::string_view s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    const size_t start = i;
    bool valid = false;
    const char32_t cp = decodeUtf8(s, i, valid);
    if (!valid) {
      // The raw byte is escaped, not the U+FFFD that the decoder returned for it.
      appendHexEscape(out, 'x', static_cast<unsigned char>(s[start]), 2);
      continue;
    }
    switch (cp) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\a': out += "\\a"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\v': out += "\\v"; continue;
      default: break;
    }
    if (isPrintable(cp)) {
      // Copies the source bytes of the character, so no re-encoding is needed.
      out.append(s.substr(start, i - start));
    } else if (cp < 0x80) {
      appendHexEscape(out, 'x', cp, 2);
    } else if (cp < 0x10000) {
      appendHexEscape(out, 'u', cp, 4);
    } else {
      appendHexEscape(out, 'U', cp, 8);
    }
  }
  out += '"';
  return out;
}

std::string formatNumber(double v) {
  char buf[64];
  const double mag = std::fabs(v);
  // Zero needs its own test because it lies below the lower bound. NaN and infinity fail both
  // tests and take the scientific branch, where they come out without an exponent to tidy.
  if (mag == 0 || (mag >= 1e-6 && mag < 1e21)) {
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
  }
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string s(buf, r.ptr);
  // "1e-07" -> "1e-7": no leading zero in a one-digit exponent.
  const size_t e = s.find('e');
  // In "1e-07" the exponent digits start at e + 2, and only a leading zero there is erased;
  // "1e+21" and "1e-10" stay as they are.
  if (e != std::string::npos && e + 3 < s.size() && s[e + 2] == '0') s.erase(e + 2, 1);
  return s;
}

std::string lowerHex(const unsigned char* bytes, size_t n) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out += hex[bytes[i] >> 4];
    out += hex[bytes[i] & 0xF];
  }
  return out;
}

// substr clamps to the length of s, so a text shorter than the prefix compares unequal instead of
// reading past its end.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

}  // namespace qm
