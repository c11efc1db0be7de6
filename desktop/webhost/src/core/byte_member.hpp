#pragma once
// Parses a call's JSON arguments while reading one member, a byte array, straight into bytes:
// a large image or file never becomes a tree of numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace webhost::core {

struct ArgsWithBytes {
  nlohmann::json others;                       // every member but the byte member
  std::optional<std::vector<std::uint8_t>> bytes;  // absent when the member is
  bool bytes_valid = true;  // false: present but not an array of integers 0..255
};

// Nothing when the text is not a JSON object.
std::optional<ArgsWithBytes> parse_args_with_bytes(std::string_view json, std::string_view byte_key);

}  // namespace webhost::core
