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

// Both '/' and '\' separate segments; "." is dropped and ".." removes the segment before it.
// Fails with the system's text for a bad root or a missing parent folder, with
// kPathMustBeRelative or kPathEscapesRoot for a path that leaves the root.
webhost::Result<LocalTarget> resolve_local_path(const std::string& root, const std::string& path);

// Opens `relative` below `dirfd`, following links only while they stay below it.
webhost::Result<Descriptor> open_beneath(int dirfd, const std::string& relative, int flags, mode_t mode = 0);

// The system's text for `errno`, or kPathEscapesRoot for a resolution that left the root.
std::string local_error_text(int error_number);

// Refuses texts with an embedded NUL, which the system would otherwise cut short.
webhost::Result<void> reject_embedded_nul(const std::string& text);

}  // namespace pollux::local_files
