#pragma once
// Resolution of a relative path below a root folder. Every later step works through the root's
// descriptor with the kernel's beneath-resolution, so a folder swapped for a link between the
// check and the use still cannot lead outside the root.
#include <sys/types.h>

#include <string>
#include <vector>

#include "host/local_files/descriptor.hpp"
#include "webhost/result.hpp"

namespace pollux::local_files {

inline constexpr const char* kPathMustBeRelative = "path 必须是相对目录";
inline constexpr const char* kPathEscapesRoot = "path escapes local root";

struct LocalRoot {
  std::string path;  // canonical
  Descriptor fd;     // the folder itself
};

// Canonicalises and opens the root folder.
webhost::Result<LocalRoot> open_local_root(const std::string& root);

struct LocalTarget {
  LocalRoot root;
  std::vector<std::string> segments;  // below the root; none for the root itself

  bool is_root() const { return segments.empty(); }
  std::string relative() const;         // "." for the root itself
  std::string parent_relative() const;  // "." directly below the root
  const std::string& name() const { return segments.back(); }
};

// Both '/' and '\' separate segments; the path is joined onto the canonical root as text, "."
// dropped and ".." removing the segment before it.
// Fails with the system's text for a bad root or a missing parent folder, with
// kPathMustBeRelative or kPathEscapesRoot for a path that leaves the root.
webhost::Result<LocalTarget> resolve_local_path(const std::string& root, const std::string& path);

// The target with its links resolved: where it really is below the root.
webhost::Result<LocalTarget> real_target(LocalTarget target);

// Opens `relative` below the root, following links only where they lead to a place below it.
webhost::Result<Descriptor> open_below(const LocalRoot& root, const std::string& relative, int flags);

// Refuses texts with an embedded NUL, which the system would otherwise cut short.
webhost::Result<void> reject_embedded_nul(const std::string& text);

}  // namespace pollux::local_files
