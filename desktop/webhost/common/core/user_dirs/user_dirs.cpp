/*
 * Finds a user folder from the environment, the user-dirs.dirs text or, failing that, a named
 * folder under home. user_dir does the file access and hands the text to user_dir_from_text, which
 * works on its arguments alone. A file that cannot be opened and a key without a usable value both
 * lead to the fallback.
 */
#include "core/user_dirs/user_dirs.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pollux {
namespace {

// An unset variable and an empty one look the same to callers.
std::string env_or_empty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A double-quoted value with backslash escapes; none when the quoting is broken.
std::optional<std::string> unquote(std::string_view value) {
  if (value.size() < 2 || value.front() != '"') return std::nullopt;
  std::string out;
  for (size_t i = 1; i < value.size(); ++i) {
    char c = value[i];
    // The closing quote must be the last character, so a comment after it makes the value
    // unusable.
    if (c == '"') return i + 1 == value.size() ? std::optional(out) : std::nullopt;
    if (c == '\\' && i + 1 < value.size()) c = value[++i];
    out += c;
  }
  return std::nullopt;
}

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

UserEnv UserEnv::from_process() {
  return {env_or_empty("HOME"), env_or_empty("XDG_CONFIG_HOME"), env_or_empty("XDG_DATA_HOME")};
}

std::optional<std::filesystem::path> user_dir_from_text(std::string_view dirs_text, std::string_view key,
                                                        const std::filesystem::path& home) {
  std::optional<std::filesystem::path> found;
  std::istringstream lines{std::string(dirs_text)};
  for (std::string raw; std::getline(lines, raw);) {
    std::string_view line = trim_blanks(raw);
    if (line.empty() || line.front() == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos || trim_blanks(line.substr(0, eq)) != key) continue;
    auto value = unquote(trim_blanks(line.substr(eq + 1)));
    // An unusable line leaves the value of an earlier line in place.
    if (!value) continue;
    if (*value == "$HOME") {
      found = home;
    } else if (value->starts_with("$HOME/")) {
      // substr(6) drops the slash as well, since path's operator/ lets an absolute right side
      // replace home.
      found = home / value->substr(6);
    } else if (value->starts_with("/")) {
      found = std::filesystem::path(*value);
    }
    // Later lines win, as with shell assignments.
  }
  // With an empty home, "$HOME/x" would come out as the relative path "x" and depend on the
  // working directory.
  if (found && home.empty() && !found->is_absolute()) return std::nullopt;
  return found;
}

std::optional<std::filesystem::path> user_dir(const UserEnv& env, std::string_view key,
                                              std::string_view fallback_name) {
  if (env.home.empty()) return std::nullopt;
  std::filesystem::path home = env.home;
  // An empty or relative XDG_CONFIG_HOME is passed over in favour of ".config" under home.
  std::filesystem::path config =
      std::filesystem::path(env.config_home).is_absolute() ? std::filesystem::path(env.config_home) : home / ".config";
  std::ifstream file(config / "user-dirs.dirs");
  if (file) {
    std::stringstream text;
    text << file.rdbuf();
    if (auto dir = user_dir_from_text(text.str(), key, home)) return dir;
  }
  return home / fallback_name;
}

}  // namespace pollux
