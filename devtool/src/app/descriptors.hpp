#pragma once
// The app folder's descriptors: appmgr.json (how the device runs the app) and
// app.json (how people and the client see it, with the manifest).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace qm::app {

struct AppmgrSpec {
  std::string slug, version, runtime, arch, run, platform, dist;
  std::vector<std::string> scopes;
};

// 1 to 64 bytes of a-z, 0-9 and "-".
bool validSlug(std::string_view s);

// Errors carry the full message ("读 appmgr.json 失败: …" or "解析 appmgr.json 失败: …").
Result<AppmgrSpec> readAppmgr(const std::filesystem::path& dir);
// `defaults`: an empty runtime reads as "go" and an empty version as "dev".
Result<AppmgrSpec> parseAppmgr(std::string_view bytes, bool defaults = true);

struct Manifest {
  std::string bytes;  // raw JSON as written in app.json; empty when there is no app.json
  std::string name, icon, platform;
};
Manifest readManifest(const std::filesystem::path& dir);
Manifest manifestFrom(std::string_view appJson);

struct EntryUrlResult {
  std::string bytes;
  bool added = false;
};
// Adds entry_url (and capabilities when absent) unless the manifest names a non-blank entry_url.
EntryUrlResult ensureEntryURL(std::string_view manifest, std::string_view slug);

std::string readDesc(const std::filesystem::path& dir);

// The package's own app.json: the folder's appmgr.json with `arch` set, sorted, indented.
Result<std::string> pkgSpec(std::string_view appmgrBytes, std::string_view arch);
Result<void> writePkgSpec(const std::filesystem::path& dir, std::string_view arch,
                          const std::filesystem::path& out);

}  // namespace qm::app
