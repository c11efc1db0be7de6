#pragma once
// The byte form of commands: a JSON array of integers 0..255, one per byte. Read and written
// straight from and to text, never through a JSON tree (a 50 MiB file is ~190 MB of text).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pollux::core {

// `text` is one JSON value without surrounding blanks. False when it is not an array
// of integers 0..255 written without sign, fraction or exponent.
bool parse_byte_array(std::string_view text, std::vector<std::uint8_t>& out);

void append_byte_array_json(std::string& out, std::span<const std::uint8_t> bytes);
std::string byte_array_json(std::span<const std::uint8_t> bytes);

}  // namespace pollux::core
