#pragma once
// The file-system scope of the fs plug-in: path patterns over the user's folders
// ("$HOME/**", "$DOWNLOAD/**", ...) checked against the path the system would really open.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/user_dirs/user_dirs.hpp"

namespace pollux::scopes {

// Values of the pattern variables: HOME, DOWNLOAD, DESKTOP, DOCUMENT, PICTURE.
std::map<std::string, std::filesystem::path> user_folder_variables(const UserEnv& env);

// Follows every symbolic link along `path` (dangling ones and missing tails included) and
// applies "." and ".." as the system would; none for a relative path or a link loop.
std::optional<std::filesystem::path> resolve_real_path(const std::filesystem::path& path);

class FsScope {
 public:
  // Patterns start with "$NAME" or '/'; a pattern naming an unknown variable matches nothing.
  FsScope(const std::vector<std::string>& allow, const std::vector<std::string>& deny,
          const std::map<std::string, std::filesystem::path>& variables);

  // True when the real path of the absolute `path` matches an allow pattern and no deny one.
  bool allows(const std::filesystem::path& path) const;

 private:
  std::vector<std::string> allow_, deny_;
};

}  // namespace pollux::scopes
