#pragma once
#include <string_view>

namespace pollux::scopes {

// Glob over path text: "**" matches any run of characters, '/' included; '*' any run without
// '/'; '?' one character other than '/'. A pattern ending in "/**" also matches its base.
bool path_glob_match(std::string_view pattern, std::string_view path);

}  // namespace pollux::scopes
