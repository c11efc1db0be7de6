#pragma once
// Byte members of a call's arguments arrive beside the JSON text, each replaced there by the
// string "<marker><index>"; this writes them back as JSON arrays of numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace webhost::core {

// Nothing when the marker is not one the page bridge makes.
std::optional<std::string> splice_byte_arrays(std::string_view json, std::string_view marker,
                                              const std::vector<std::vector<std::uint8_t>>& blobs);

}  // namespace webhost::core
