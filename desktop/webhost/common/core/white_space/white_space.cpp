/*
 * Tests code points and whole UTF-8 texts for white space. is_blank decodes one sequence at a time
 * and stops at the first that rules blankness out.
 */
#include "core/white_space/white_space.hpp"

#include "core/utf8/utf8.hpp"

namespace pollux {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool is_blank(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Sequence seq = utf8_sequence_at(utf8, pos);
    // Validity is tested first because utf8_scalar_at expects a well-formed sequence.
    if (!seq.valid || !is_white_space(utf8_scalar_at(utf8, pos, seq.length))) return false;
    pos += seq.length;
  }
  return true;
}

}  // namespace pollux
