/*
 * Turns the update service's JSON into a checked manifest, then picks the download entry for this
 * system. The small readers return a result around an optional, which keeps "malformed" apart from
 * "absent", and reading stops at the first error. Whether a url and signature exist at the top
 * level is settled only in choose_platform, since a manifest with platforms does not need them.
 */
#include "host/update/manifest.hpp"

#include "core/url/url.hpp"
#include "host/update/rfc3339.hpp"

namespace pollux::update {
namespace {

using Json = nlohmann::json;

// Describes a value for error messages: strings are quoted with their content, other values give
// only their type name, such as "number".
std::string json_type(const Json& v) {
  if (v.is_string()) return "string \"" + v.get<std::string>() + "\"";
  return std::string(v.type_name());
}

// A member that must be a string when present; null counts as absent.
webhost::Result<std::optional<std::string>> optional_string(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string())
    return webhost::fail("invalid type: " + json_type(*it) + ", expected a string for `" + key + "`");
  return std::optional<std::string>{it->get<std::string>()};
}

// Parsing serves only as a check; the text is returned as it was written.
webhost::Result<std::optional<std::string>> optional_url(const Json& object, const char* key) {
  auto text = optional_string(object, key);
  // Passes on both an error and an absent value unchanged, so the parse below sees real text.
  if (!text || !*text) return text;
  if (const auto parsed = url::parse(**text); !parsed)
    return webhost::fail("invalid value for `" + std::string(key) + "`: " + parsed.error());
  return text;
}

webhost::Result<PlatformEntry> read_platform_entry(const std::string& key, const Json& value) {
  if (!value.is_object())
    return webhost::fail("invalid type: " + json_type(value) + ", expected an object for platform `" + key + "`");
  // Both members are type-checked before either is reported missing, so an entry without url but
  // with a numeric signature fails on the signature's type.
  auto url = optional_url(value, "url");
  if (!url) return webhost::fail(url.error());
  auto signature = optional_string(value, "signature");
  if (!signature) return webhost::fail(signature.error());
  if (!*url) return webhost::fail("missing field `url` in platform `" + key + "`");
  if (!*signature) return webhost::fail("missing field `signature` in platform `" + key + "`");
  return PlatformEntry{**url, **signature};
}

webhost::Result<Version> read_version(const Json& object) {
  // The choice depends on the key being present, not on its value: {"version": null, "name":
  // "1.2.0"} fails as missing, without falling back to name.
  const char* key = object.contains("version") ? "version" : "name";
  auto text = optional_string(object, key);
  if (!text) return webhost::fail(text.error());
  if (!*text) return webhost::fail("missing field `version`");
  // Drops each leading lowercase v, so "v1.2.0" and "vv1.2.0" both parse as 1.2.0; an uppercase V
  // is left for the parser.
  std::string_view version = **text;
  while (!version.empty() && version.front() == 'v') version.remove_prefix(1);
  auto parsed = parse_version(version);
  if (!parsed) return webhost::fail("invalid value for `" + std::string(key) + "`: " + parsed.error());
  return parsed;
}

}  // namespace

webhost::Result<UpdateManifest> read_manifest(const Json& json) {
  if (!json.is_object()) return webhost::fail("invalid type: " + json_type(json) + ", expected an update manifest object");
  UpdateManifest manifest;
  auto version = read_version(json);
  if (!version) return webhost::fail(version.error());
  manifest.version = std::move(version).value();

  auto notes = optional_string(json, "notes");
  if (!notes) return webhost::fail(notes.error());
  manifest.notes = std::move(notes).value();

  auto pub_date = optional_string(json, "pub_date");
  if (!pub_date) return webhost::fail(pub_date.error());
  // Only the format is checked; the manifest keeps the original text.
  if (*pub_date) {
    if (const auto valid = check_rfc3339(**pub_date); !valid)
      return webhost::fail("invalid value for `pub_date`: " + valid.error());
  }
  manifest.pub_date = std::move(pub_date).value();

  // A null counts as absent and leaves the top-level url and signature in use. An empty object
  // still sets the map, so choose_platform then finds no entry and fails.
  if (const auto it = json.find("platforms"); it != json.end() && !it->is_null()) {
    if (!it->is_object()) return webhost::fail("invalid type: " + json_type(*it) + ", expected a map for `platforms`");
    std::map<std::string, PlatformEntry> platforms;
    for (const auto& [key, value] : it->items()) {
      // Entries for other systems are checked too: one malformed platform rejects the whole
      // manifest.
      auto entry = read_platform_entry(key, value);
      if (!entry) return webhost::fail(entry.error());
      platforms.emplace(key, std::move(entry).value());
    }
    manifest.platforms = std::move(platforms);
  }

  auto url = optional_url(json, "url");
  if (!url) return webhost::fail(url.error());
  manifest.url = std::move(url).value();
  auto signature = optional_string(json, "signature");
  if (!signature) return webhost::fail(signature.error());
  manifest.signature = std::move(signature).value();
  return manifest;
}

webhost::Result<PlatformEntry> choose_platform(const UpdateManifest& manifest,
                                               const std::vector<std::string>& platform_keys) {
  if (!manifest.platforms) {
    if (!manifest.url) return webhost::fail("the `url` field was not set on the updater response");
    if (!manifest.signature) return webhost::fail("the `signature` field was not set on the updater response");
    return PlatformEntry{*manifest.url, *manifest.signature};
  }
  // The order of the keys is the order of preference: with keys "a" and "b", "b" is used only when
  // the manifest lacks "a".
  for (const auto& key : platform_keys) {
    if (const auto it = manifest.platforms->find(key); it != manifest.platforms->end()) return it->second;
  }
  std::string listed;
  // Builds a quoted list for the message: keys a and b give "a", "b", and no keys give an empty
  // pair of brackets.
  for (const auto& key : platform_keys) listed += (listed.empty() ? "\"" : ", \"") + key + "\"";
  return webhost::fail("None of the fallback platforms `[" + listed +
                       "]` were found in the response `platforms` object");
}

}  // namespace pollux::update
