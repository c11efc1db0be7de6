#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace qm {
// 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);
// The same over a file's bytes, read in pieces.
Result<std::string> sha256HexOfFile(const std::filesystem::path& p);
}  // namespace qm
