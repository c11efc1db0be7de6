#pragma once
// `save_download`: bytes into the user's Downloads folder without asking.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/user_dirs/user_dirs.hpp"
#include "webhost/result.hpp"

namespace pollux::user_files {

// "name (1).ext", "name (2).ext", ...: the n-th alternative to an existing file name.
std::string numbered_name(std::string_view name, unsigned n);

// Writes `data` under the cleaned `name` into `downloads` (created when missing). An existing
// entry is never replaced: the first free numbered name is used. Answers the written path.
webhost::Result<std::string> save_download_into(const std::filesystem::path& downloads, std::string_view name,
                                                std::span<const std::uint8_t> data);

// The command: the Downloads folder from the user's XDG folders, else "unknown path".
webhost::Result<std::string> save_download(std::string_view name, std::span<const std::uint8_t> data,
                                           const UserEnv& env = UserEnv::from_process());

}  // namespace pollux::user_files
