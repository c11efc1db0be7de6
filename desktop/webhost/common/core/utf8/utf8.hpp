#pragma once
// The one UTF-8 decoder: well-formed sequences only, so overlong forms, surrogates, values past
// U+10FFFF and truncated sequences are all ill-formed.
#include <cstddef>
#include <string>
#include <string_view>

namespace pollux {

struct Utf8Sequence {
  std::size_t length = 0;  // well-formed: 1 to 4 bytes; ill-formed: its maximal subpart, at least 1
  bool valid = false;
};

// The sequence that starts at `pos` (< text.size()).
Utf8Sequence utf8_sequence_at(std::string_view text, std::size_t pos);

// The scalar value of the well-formed sequence of `length` bytes at `pos`.
char32_t utf8_scalar_at(std::string_view text, std::size_t pos, std::size_t length);

bool is_valid_utf8(std::string_view text);

// Valid UTF-8 with every maximal ill-formed subpart replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// The UTF-8 bytes of a scalar value.
void append_utf8(std::string& out, char32_t scalar);

}  // namespace pollux
