/*
 * Checks whether a folder is one of the ':'-separated entries of a search path by breaking both
 * into '/'-separated parts and comparing those. It works on text alone, so links are not followed
 * and the folder need not exist.
 */
#include "host/cli_install/path_list.hpp"

#include <string>
#include <vector>

namespace pollux::cli_install {
namespace {

struct Components {
  bool absolute = false;
  std::vector<std::string_view> parts;
  bool operator==(const Components&) const = default;
};

// "/opt//qm/./bin/" gives absolute and {"opt", "qm", "bin"}, the same as "/opt/qm/bin". The parts
// are views, so `path` must outlive them.
Components components(std::string_view path) {
  Components out;
  out.absolute = !path.empty() && path.front() == '/';
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") out.parts.push_back(part);
    start = end + 1;
  }
  return out;
}

}  // namespace

bool path_contains_dir(std::string_view path_value, std::string_view dir) {
  Components wanted = components(dir);
  size_t start = 0;
  while (start <= path_value.size()) {
    size_t end = path_value.find(':', start);
    if (end == std::string_view::npos) end = path_value.size();
    std::string_view entry = path_value.substr(start, end - start);
    // An empty entry means the current folder to shells; it never names an install folder.
    if (!entry.empty() && components(entry) == wanted) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace pollux::cli_install
