#pragma once
// Writing JSON text by hand: string escaping that matches nlohmann's compact dump.
#include <string>
#include <string_view>

namespace pollux::core {

// Appends `text` as a quoted JSON string. Invalid UTF-8 sequences become U+FFFD, so the
// result is always valid JSON.
void append_json_string(std::string& out, std::string_view text);
std::string json_string(std::string_view text);

}  // namespace pollux::core
