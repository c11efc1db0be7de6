#pragma once
// The line that puts a folder on the PATH of login shells through ~/.profile.
#include <filesystem>
#include <string>
#include <string_view>

#include "webhost/result.hpp"

namespace pollux::cli_install {

// Single-quotes `text` for a POSIX shell ("it's" -> 'it'\''s').
std::string posix_quote(std::string_view text);

// `export PATH="$PATH":'<dir>'` with a marker comment. Refuses a folder holding a NUL or a
// line break, which no single profile line can carry safely.
webhost::Result<std::string> profile_path_line(std::string_view dir);

// Appends the line for `dir` to `profile` unless the file already holds it.
webhost::Result<void> ensure_profile_line(const std::filesystem::path& profile, std::string_view dir);

}  // namespace pollux::cli_install
