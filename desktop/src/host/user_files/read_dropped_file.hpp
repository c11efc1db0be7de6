#pragma once
// `read_dropped_file`: the bytes of a file dropped onto a window, optionally size-limited.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "webhost/result.hpp"

namespace pollux::user_files {

webhost::Result<std::vector<std::uint8_t>> read_dropped_file(const std::string& path,
                                                             std::optional<std::uint64_t> max_bytes);

}  // namespace pollux::user_files
