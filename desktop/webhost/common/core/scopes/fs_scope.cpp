/*
 * Decides whether a path falls under allow and deny globs by comparing real locations instead of
 * spellings. The constructor expands each pattern once, replacing its variable and resolving the
 * links in its fixed base. Each check then resolves the asked path by the same walk and matches
 * the two texts. A link in a base that changes later is therefore not noticed by an existing
 * scope.
 */
#include "core/scopes/fs_scope.hpp"

#include <algorithm>
#include <system_error>

#include "core/scopes/path_glob.hpp"

namespace pollux::scopes {
namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;

// "$HOME/**" -> "/home/u/**" with the base's links resolved; none for an unknown variable.
std::optional<std::string> expand(const std::string& pattern, const std::map<std::string, fs::path>& variables) {
  std::string base, rest;
  if (pattern.starts_with("$")) {
    size_t end = pattern.find('/');
    auto it = variables.find(pattern.substr(1, end == std::string::npos ? std::string::npos : end - 1));
    if (it == variables.end() || it->second.empty()) return std::nullopt;
    base = it->second.string();
    rest = end == std::string::npos ? "" : pattern.substr(end);
  } else {
    size_t glob = pattern.find_first_of("*?");
    size_t cut = glob == std::string::npos ? pattern.size() : pattern.rfind('/', glob);
    if (cut == std::string::npos) return std::nullopt;
    base = pattern.substr(0, cut);
    rest = pattern.substr(cut);
  }
  auto real = resolve_real_path(base.empty() ? "/" : base);
  if (!real) return std::nullopt;
  std::string text = real->string();
  if (text.ends_with('/') && rest.starts_with('/')) text.pop_back();
  return text + rest;
}

std::vector<std::string> expand_all(const std::vector<std::string>& patterns,
                                    const std::map<std::string, fs::path>& variables) {
  std::vector<std::string> out;
  for (const auto& p : patterns)
    if (auto e = expand(p, variables)) out.push_back(*e);
  return out;
}

}  // namespace

std::map<std::string, fs::path> user_folder_variables(const UserEnv& env) {
  std::map<std::string, fs::path> out;
  if (env.home.empty()) return out;
  out["HOME"] = env.home;
  // A folder that cannot be found is stored as an empty path, which expand() treats like an
  // unknown variable.
  out["DOWNLOAD"] = user_dir(env, "XDG_DOWNLOAD_DIR", "Downloads").value_or(fs::path{});
  out["DESKTOP"] = user_dir(env, "XDG_DESKTOP_DIR", "Desktop").value_or(fs::path{});
  out["DOCUMENT"] = user_dir(env, "XDG_DOCUMENTS_DIR", "Documents").value_or(fs::path{});
  out["PICTURE"] = user_dir(env, "XDG_PICTURES_DIR", "Pictures").value_or(fs::path{});
  return out;
}

std::optional<fs::path> resolve_real_path(const fs::path& path) {
  if (!path.is_absolute()) return std::nullopt;
  // Components still to walk, the next one last.
  std::vector<fs::path> todo(path.begin(), path.end());
  // Reversed so that pop_back() yields the components in path order.
  std::reverse(todo.begin(), todo.end());
  fs::path current = "/";
  int links = 0;
  while (!todo.empty()) {
    fs::path part = todo.back();
    todo.pop_back();
    if (part == "/" || part.empty() || part == ".") continue;
    if (part == "..") {
      // Links in current are already resolved, so this is the real parent; at the root it stays
      // "/".
      current = current.parent_path();
      continue;
    }
    fs::path next = current / part;
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(next, error))) {
      current = next;
      continue;
    }
    // Ends loops such as a link to itself: the 41st link gives up.
    if (++links > kMaxLinks) return std::nullopt;
    fs::path target = fs::read_symlink(next, error);
    if (error) return std::nullopt;
    // A relative target continues from the directory holding the link, because current does not
    // include the link's name yet.
    if (target.is_absolute()) current = "/";
    std::vector<fs::path> parts(target.begin(), target.end());
    todo.insert(todo.end(), parts.rbegin(), parts.rend());
  }
  return current;
}

FsScope::FsScope(const std::vector<std::string>& allow, const std::vector<std::string>& deny,
                 const std::map<std::string, fs::path>& variables)
    : allow_(expand_all(allow, variables)), deny_(expand_all(deny, variables)) {}

bool FsScope::allows(const fs::path& path) const {
  auto real = resolve_real_path(path);
  if (!real) return false;
  std::string text = real->string();
  // Deny patterns go first, so they win over a matching allow pattern.
  for (const auto& d : deny_)
    if (path_glob_match(d, text)) return false;
  for (const auto& a : allow_)
    if (path_glob_match(a, text)) return true;
  return false;
}

}  // namespace pollux::scopes
