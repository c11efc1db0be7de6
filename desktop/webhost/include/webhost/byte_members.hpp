#pragma once
// Byte members of a call's JSON arguments travel beside the text, decoded: each stands in the
// text as the JSON string "<marker><index>", so large bytes never become text on the way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace webhost {

struct ByteMembers {
  std::string marker;  // as the page bridge makes it; any other marker stands for nothing
  std::vector<std::vector<std::uint8_t>> blobs;

  bool empty() const { return blobs.empty(); }
};

// The bytes that `value`, the text of one JSON value of the arguments, stands for; null when
// it is not a byte member.
const std::vector<std::uint8_t>* byte_member(std::string_view value, const ByteMembers& members);

// `json` with every byte member in it written back as an array of numbers.
std::string inline_byte_members(std::string_view json, const ByteMembers& members);

}  // namespace webhost
