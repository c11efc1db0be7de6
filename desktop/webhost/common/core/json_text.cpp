/*
 * Quotes text as a JSON string in one left-to-right pass: ASCII bytes are copied or escaped
 * singly, while longer sequences are copied whole once utf8_sequence_at accepts them.
 */
#include "core/json_text.hpp"

#include "core/hex/hex.hpp"
#include "core/utf8/utf8.hpp"

#include <cstdint>

namespace pollux::core {
namespace {

void append_escape(std::string& out, std::uint8_t c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default:
      // Reached only for control bytes below 0x20 without a short form, so the first two digits of
      // the escape are always zeros.
      out += "\\u00";
      append_hex_byte(out, c);
  }
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  // Room for the quotes and unescaped text; escapes may exceed it, and the string then grows as
  // usual.
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = static_cast<std::uint8_t>(text[pos]);
    if (c < 0x80) {
      if (c < 0x20 || c == '"' || c == '\\') {
        append_escape(out, c);
      } else {
        out += static_cast<char>(c);
      }
      ++pos;
      continue;
    }
    // Each byte of an ill-formed sequence is replaced on its own.
    const Utf8Sequence seq = utf8_sequence_at(text, pos);
    if (seq.valid) out.append(text.substr(pos, seq.length));
    else out += "\xEF\xBF\xBD";
    pos += seq.valid ? seq.length : 1;
  }
  out += '"';
}

std::string json_string(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

}  // namespace pollux::core
