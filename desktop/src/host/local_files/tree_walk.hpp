#pragma once
// A depth-first walk of a folder tree that never follows links and holds one descriptor at a
// time, so neither the depth of the tree nor a link swapped in during the walk leads it away.
#include <sys/stat.h>

#include <functional>
#include <string>

#include "webhost/result.hpp"

namespace pollux::local_files {

struct TreeEntry {
  int folder_fd;                 // the folder that holds the entry
  const std::string& name;       // the entry's name in that folder
  const std::string& relative;   // its path from the walk's start, joined by '/'
  const struct stat& status;     // of the entry itself, links not followed
};

struct TreeVisitor {
  // Called once per entry; answers whether to walk into it (only folders are walked into).
  std::function<webhost::Result<bool>(const TreeEntry&)> entry;
  // Called after a walked-into folder's contents, from the folder that holds it.
  std::function<webhost::Result<void>(int folder_fd, const std::string& name)> left = {};
};

// Walks the folder `start_fd` (not taken over). Fails with the system's text.
webhost::Result<void> walk_tree(int start_fd, const TreeVisitor& visitor);

}  // namespace pollux::local_files
