/*
 * Trims white space by decoding one whole UTF-8 sequence at a time, forwards from the front and
 * then backwards from the end. The result is a view into the caller's bytes, which must outlive
 * it.
 */
#include "host/lan/utf8_text.hpp"

#include <optional>

#include "core/utf8/utf8.hpp"
#include "core/white_space/white_space.hpp"

namespace pollux::lan {
namespace {

// The scalar of the well-formed sequence at `pos`, or nothing.
std::optional<char32_t> scalar_at(std::string_view text, std::size_t pos, std::size_t end) {
  const Utf8Sequence seq = utf8_sequence_at(text, pos);
  if (!seq.valid || pos + seq.length != end) return std::nullopt;
  return utf8_scalar_at(text, pos, seq.length);
}

}  // namespace

std::string_view trim_unicode_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Utf8Sequence seq = utf8_sequence_at(text, begin);
    if (!seq.valid || !is_white_space(utf8_scalar_at(text, begin, seq.length))) break;
    begin += seq.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Steps back over continuation bytes to the lead byte: for a trailing U+3000 (E3 80 80), start
    // moves two bytes back to E3.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const auto c = scalar_at(text, start, end);
    if (!c || !is_white_space(*c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace pollux::lan
