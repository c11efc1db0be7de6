#pragma once
// Child programs: found on PATH, started with an argument list (never through a
// shell), standard input empty, output shared with ours.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace qm {

// The first executable regular file of that name in an absolute PATH entry.
std::optional<std::filesystem::path> lookPath(const std::string& name);

// Runs the program to its end. `extraEnv` entries ("K=V") replace variables of
// the same name in our own environment. A non-zero exit or a signal is an error.
Result<void> runCmd(const std::string& name, const std::vector<std::string>& args,
                    const std::filesystem::path& dir, const std::vector<std::string>& extraEnv = {});

}  // namespace qm
