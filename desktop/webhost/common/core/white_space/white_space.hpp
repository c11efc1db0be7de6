#pragma once
#include <string_view>

namespace pollux {

// True when the code point has the Unicode White_Space property.
bool is_white_space(char32_t code_point);

// True when the UTF-8 text is empty or holds only White_Space characters, that is, when it is
// empty after trimming white space at both ends. Bytes that are not valid UTF-8 are not blank.
bool is_blank(std::string_view utf8);

}  // namespace pollux
