/*
 * Turns arbitrary bytes into URL text one byte at a time, so a multi-byte UTF-8 character becomes
 * several %XX groups.
 */
#include "core/escape.hpp"

namespace qm {
namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

void appendPercent(std::string& out, unsigned char c) {
  static const char* hex = "0123456789ABCDEF";
  out += '%';
  // The high four bits pick the first digit and the low four the second: '/' is 0x2F and gives
  // %2F.
  out += hex[c >> 4];
  out += hex[c & 0xF];
}

}  // namespace

std::string queryEscape(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (isUnreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      appendPercent(out, c);
    }
  }
  return out;
}

std::string pathSegmentEscape(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    // A plus stays literal here because only query text uses it for a blank.
    const bool keep = isUnreserved(c) || c == '$' || c == '&' || c == '+' || c == ':' || c == '=' || c == '@';
    if (keep) {
      out += static_cast<char>(c);
    } else {
      appendPercent(out, c);
    }
  }
  return out;
}

}  // namespace qm
