#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace webhost::core {

// Decodes %XX escapes once; a '%' not followed by two hex digits stays as it is. Nothing
// when the decoded bytes are not valid UTF-8.
std::optional<std::string> percent_decode_utf8(std::string_view text);

}  // namespace webhost::core
