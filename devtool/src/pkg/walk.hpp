#pragma once
// A depth-first walk of a folder, parents before children, each folder's names
// in ascending byte order. Entries are not followed through symbolic links.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/result.hpp"

namespace qm::pkg {

struct WalkEntry {
  std::filesystem::path path;  // full path
  std::string rel;             // relative to the root, "/"-separated; "" for the root
  struct stat st;
};

enum class Visit { Continue, SkipFolder };
using Visitor = std::function<Result<Visit>(const WalkEntry&)>;

Result<void> walk(const std::filesystem::path& root, const Visitor& visit);

}  // namespace qm::pkg
