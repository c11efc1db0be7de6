/*
 * Escapes URL text against a chosen encode set and turns %XX escapes back into bytes. Both
 * directions work on raw bytes, so neither checks that its result is UTF-8.
 */
#include "core/url/percent.hpp"

#include "core/hex/hex.hpp"

namespace pollux::url::detail {
namespace {

// Control bytes, DEL and the bytes of non-ASCII characters are encoded in each set. '%' is in none
// of them, so text that is already escaped keeps its escapes: "%20" does not become "%2520".
bool in_set(unsigned char c, EncodeSet set) {
  if (c < 0x20 || c > 0x7E) return true;
  auto any_of = [c](std::string_view chars) { return chars.find(static_cast<char>(c)) != std::string_view::npos; };
  switch (set) {
    case EncodeSet::C0Control: return false;
    case EncodeSet::Fragment: return any_of(" \"<>`");
    case EncodeSet::Query: return any_of(" \"#<>");
    case EncodeSet::SpecialQuery: return any_of(" \"#<>'");
    case EncodeSet::Path: return any_of(" \"#<>?`{}");
    case EncodeSet::Userinfo: return any_of(" \"#<>?`{}/:;=@[\\]^|");
  }
  return true;
}

}  // namespace

void percent_encode_append(std::string& out, std::string_view text, EncodeSet set) {
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (in_set(c, set)) {
      out += '%';
      append_hex_byte(out, c, kUpperHexDigits);
    } else {
      out += ch;
    }
  }
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A '%' without two hex digits after it is copied as it stands: "%4" stays, "%41" becomes "A".
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace pollux::url::detail
