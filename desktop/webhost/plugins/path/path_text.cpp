/*
 * Works on paths as text through std::filesystem::path. normalize_path is the shared step: joining
 * and resolving end with it, while the folder, extension and name lookups begin with it, so they
 * see one spelling of a path.
 */
#include "path/path_text.hpp"

#include <filesystem>

namespace webhost::plugins {
namespace {

namespace fs = std::filesystem;

// lexically_normal keeps a final slash, as in "a/c/". The size test leaves the root "/" whole.
std::string without_trailing_slash(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::string normalize_path(const std::string& path) {
  std::string normal = without_trailing_slash(fs::path(path).lexically_normal().string());
  return normal.empty() ? "." : normal;
}

std::string join_paths(const std::vector<std::string>& paths) {
  // Every part is appended, absolute or not.
  std::string joined;
  for (const auto& p : paths) {
    if (p.empty()) continue;
    joined += (joined.empty() ? "" : "/") + p;
  }
  return normalize_path(joined);
}

std::string resolve_paths(const std::string& cwd, const std::vector<std::string>& paths) {
  fs::path resolved(cwd);
  for (const auto& p : paths) resolved /= p;  // an absolute part replaces what came before
  return normalize_path(resolved.string());
}

Result<std::string> path_dirname(const std::string& path) {
  fs::path normal(normalize_path(path));
  // "/" and "." have no parent to give; a bare "a" does, and its empty parent becomes ".".
  if (!normal.has_relative_path() || normal == ".") return fail("the path `" + path + "` has no parent folder");
  std::string parent = normal.parent_path().string();
  return parent.empty() ? std::string(".") : parent;
}

Result<std::string> path_extname(const std::string& path) {
  std::string ext = fs::path(normalize_path(path)).extension().string();
  // Covers no extension and a lone dot: ".bashrc" and "a." fail, "a.tar.gz" gives "gz".
  if (ext.size() < 2) return fail("the path `" + path + "` has no extension");
  return ext.substr(1);
}

Result<std::string> path_basename(const std::string& path, const std::string& ext) {
  fs::path normal(normalize_path(path));
  std::string name = normal.has_relative_path() && normal != "." ? normal.filename().string() : "";
  if (name.empty() || name == "..") return fail("the path `" + path + "` has no file name");
  std::string suffix = ext.empty() || ext.front() == '.' ? ext : "." + ext;
  // The name must be longer than the suffix, so something is left: "notes.txt" becomes "notes",
  // but ".txt" stays.
  if (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
  return name;
}

bool path_is_absolute(const std::string& path) { return fs::path(path).is_absolute(); }

}  // namespace webhost::plugins
