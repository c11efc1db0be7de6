#pragma once
// The update manifest the update service answers, and the choice of the platform entry.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/update/semver.hpp"
#include "webhost/result.hpp"

namespace pollux::update {

struct PlatformEntry {
  std::string url;
  std::string signature;  // base64 of a minisign signature file
};

struct UpdateManifest {
  Version version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::optional<std::map<std::string, PlatformEntry>> platforms;
  std::optional<std::string> url;
  std::optional<std::string> signature;
};

// Reads the manifest; the error names what is missing or malformed.
webhost::Result<UpdateManifest> read_manifest(const nlohmann::json& json);

// The entry of the first of `platform_keys` that `platforms` holds, or the top-level url and
// signature when the manifest has no `platforms`.
webhost::Result<PlatformEntry> choose_platform(const UpdateManifest& manifest,
                                               const std::vector<std::string>& platform_keys);

}  // namespace pollux::update
