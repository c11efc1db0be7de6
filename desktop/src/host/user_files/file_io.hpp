#pragma once
// Whole-file writes and bounded reads with the system's error texts.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "webhost/result.hpp"

namespace pollux::user_files {

// Writes all of `data` to an open descriptor; the error is the system's text.
webhost::Result<void> write_all(int fd, std::span<const std::uint8_t> data);

// Creates or replaces the file at `path` with `data` (no temporary file).
webhost::Result<void> write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> data);

// Reads an open descriptor to its end, but never more than `limit` bytes.
webhost::Result<std::vector<std::uint8_t>> read_up_to(int fd, std::uint64_t limit);

}  // namespace pollux::user_files
