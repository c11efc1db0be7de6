#pragma once
// File helpers whose errors carry the system's description of what failed.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace qm {

Result<std::string> readFile(const std::filesystem::path& p);
// Writes all of `bytes` to `fd`; `p` names the file in the error.
Result<void> writeAll(int fd, std::string_view bytes, const std::filesystem::path& p);
// Creates or truncates the file; a new file gets `mode` (narrowed by the umask).
Result<void> writeFile(const std::filesystem::path& p, std::string_view bytes, mode_t mode);
// Creates the folder and its missing parents with `mode`.
Result<void> makeDirs(const std::filesystem::path& dir, mode_t mode);
bool pathExists(const std::filesystem::path& p);
// Lexical join and clean, without a trailing separator; never lets an absolute
// second operand replace the first.
std::filesystem::path cleanJoin(const std::filesystem::path& a, std::string_view b);
// The last element of the absolute form of a folder ("/" for the root).
std::string baseName(const std::filesystem::path& dir);
std::string systemError(const std::string& op, const std::filesystem::path& p);

}  // namespace qm
