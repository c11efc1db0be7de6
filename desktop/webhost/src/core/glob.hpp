#pragma once
#include <string_view>

namespace webhost::core {

// True when `text` matches `pattern`, where '*' stands for any run of characters (empty too).
bool glob_match(std::string_view pattern, std::string_view text);

}  // namespace webhost::core
