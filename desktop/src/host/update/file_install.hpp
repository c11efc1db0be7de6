#pragma once
// Putting a verified build in place on disk.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "webhost/result.hpp"

namespace pollux::update {

// Replaces `target` with `bytes` in one rename: a temporary file in the same folder, written,
// given the target's mode, synced, then renamed over it. Fails with the system's text and
// leaves the target untouched.
webhost::Result<void> replace_file_atomically(const std::filesystem::path& target,
                                              std::span<const std::uint8_t> bytes);

// A new folder "{product}-{version}-updater-XXXXXX" (mode 0700, created exclusively) in
// `temp_dir`, holding `bytes` as "{product}-{version}-installer{extension}"; the file's path.
webhost::Result<std::filesystem::path> write_installer_file(const std::filesystem::path& temp_dir,
                                                            const std::string& product_name,
                                                            const std::string& version,
                                                            const std::string& extension,
                                                            std::span<const std::uint8_t> bytes);

}  // namespace pollux::update
