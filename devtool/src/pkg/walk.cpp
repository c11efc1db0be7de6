/*
 * Walks a folder tree by recursion: the visitor sees an entry first, then a folder's sorted names
 * are read and each child goes through the same steps, unless the visitor answered SkipFolder. The
 * first error from the visitor, a listing or an lstat ends the walk and is returned.
 */
#include "pkg/walk.hpp"

#include <algorithm>
#include <vector>

#include "core/files.hpp"

namespace qm::pkg {
namespace fs = std::filesystem;
namespace {

Result<std::vector<std::string>> sortedNames(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  if (ec) return fail("open " + dir.string() + ": " + ec.message());
  std::sort(names.begin(), names.end());
  return names;
}

Result<void> walkEntry(const WalkEntry& e, const Visitor& visit) {
  auto v = visit(e);
  if (!v) return Error{v.error()};
  if (*v == Visit::SkipFolder || !S_ISDIR(e.st.st_mode)) return {};
  auto names = sortedNames(e.path);
  if (!names) return Error{names.error()};
  for (const auto& name : *names) {
    WalkEntry child{e.path / name, e.rel.empty() ? name : e.rel + "/" + name, {}};
    if (::lstat(child.path.c_str(), &child.st) != 0) return fail(systemError("lstat", child.path));
    if (auto r = walkEntry(child, visit); !r) return r;
  }
  return {};
}

}  // namespace

Result<void> walk(const fs::path& root, const Visitor& visit) {
  WalkEntry e{root, "", {}};
  // stat follows a link, so a root that is a link to a folder is still entered; children get
  // lstat, so links below it are visited but not entered.
  if (::stat(root.c_str(), &e.st) != 0) return fail(systemError("stat", root));
  return walkEntry(e, visit);
}

}  // namespace qm::pkg
