#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace webhost::core {

// Expands one whole Brotli stream; nothing when the stream is corrupt or truncated.
std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stream);

}  // namespace webhost::core
