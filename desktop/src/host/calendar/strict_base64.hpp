#pragma once
// Standard base64 (RFC 4648 alphabet) with canonical '=' padding and zero trailing bits.
#include <cstdint>
#include <string_view>
#include <vector>

#include "webhost/result.hpp"

namespace pollux::calendar {

// Faults are reported in a fixed order: a symbol outside the alphabet (or data after
// padding), then the length, then the padding, then stray bits in the last symbol.
webhost::Result<std::vector<std::uint8_t>> decode_strict_base64(std::string_view text);

}  // namespace pollux::calendar
