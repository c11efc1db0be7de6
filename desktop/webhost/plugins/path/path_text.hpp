#pragma once
// The path plug-in's text operations: lexical only, the file system is never asked.
#include <string>
#include <vector>

#include "webhost/result.hpp"

namespace webhost::plugins {

// "a/./b/../c/" -> "a/c"; "" -> ".".
std::string normalize_path(const std::string& path);
// Every part is appended, absolute or not; empty parts are skipped.
std::string join_paths(const std::vector<std::string>& paths);
// Relative paths are taken from `cwd`; a later absolute path restarts.
std::string resolve_paths(const std::string& cwd, const std::vector<std::string>& paths);
Result<std::string> path_dirname(const std::string& path);
// Without the dot.
Result<std::string> path_extname(const std::string& path);
// `ext` ("txt" or ".txt") is cut off when the name ends with it.
Result<std::string> path_basename(const std::string& path, const std::string& ext);
bool path_is_absolute(const std::string& path);

}  // namespace webhost::plugins
