/*
 * Turns the plug-in settings JSON into typed updater settings, or into the first error met.
 * Missing or null lists count as empty and a missing install mode takes its default, but at least
 * one endpoint must be given and each must be https. Lists and the install mode have their own
 * readers, whose errors are passed on unchanged.
 */
#include "host/update/settings.hpp"

#include <nlohmann/json.hpp>

#include "core/url/url.hpp"

namespace pollux::update {
namespace {

using Json = nlohmann::json;

webhost::Result<InstallMode> install_mode_of(const Json& windows) {
  const auto it = windows.find("installMode");
  if (it == windows.end() || it->is_null()) return InstallMode::Passive;
  // A value that is not a string is printed as JSON so that the error can name it: 5 gives
  // "unknown variant `5`".
  const std::string name = it->is_string() ? it->get<std::string>() : it->dump();
  if (name == "basicUi") return InstallMode::BasicUi;
  if (name == "quiet") return InstallMode::Quiet;
  if (name == "passive") return InstallMode::Passive;
  return webhost::fail("unknown variant `" + name + "`, expected one of `basicUi`, `quiet`, `passive`");
}

webhost::Result<std::vector<std::string>> string_list(const Json& object, const char* key) {
  std::vector<std::string> out;
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return out;
  if (!it->is_array()) return webhost::fail(std::string("invalid type for `") + key + "`: expected a sequence");
  for (const auto& item : *it) {
    if (!item.is_string()) return webhost::fail(std::string("invalid type in `") + key + "`: expected a string");
    out.push_back(item.get<std::string>());
  }
  return out;
}

}  // namespace

webhost::Result<UpdaterSettings> parse_updater_settings(std::string_view plugin_settings_json) {
  const Json all = Json::parse(plugin_settings_json, nullptr, /*allow_exceptions=*/false);
  if (all.is_discarded() || !all.is_object()) return webhost::fail("invalid plug-in settings: expected a JSON object");
  const auto updater_it = all.find("updater");
  // An `updater` that is absent or not an object becomes an empty object, so the lookups below
  // need no special case and parsing ends at the error for an empty endpoint list.
  const Json updater = updater_it != all.end() && updater_it->is_object() ? *updater_it : Json::object();

  UpdaterSettings settings;
  auto endpoints = string_list(updater, "endpoints");
  if (!endpoints) return webhost::fail(endpoints.error());
  // One bad endpoint refuses the whole configuration, even when the others are usable.
  for (const auto& endpoint : *endpoints) {
    const auto url = url::parse(endpoint);
    if (!url) return webhost::fail("invalid URL in `endpoints`: " + url.error());
    if (url->scheme != "https")
      return webhost::fail("The configured updater endpoint must use a secure protocol like `https`.");
  }
  if (endpoints->empty()) return webhost::fail("Updater does not have any endpoints set.");
  settings.endpoints = std::move(endpoints).value();

  // A missing or non-string key is no error here; pubkey then stays empty.
  if (const auto key = updater.find("pubkey"); key != updater.end() && key->is_string())
    settings.pubkey = key->get<std::string>();

  const auto windows_it = updater.find("windows");
  const Json windows = windows_it != updater.end() && windows_it->is_object() ? *windows_it : Json::object();
  auto mode = install_mode_of(windows);
  if (!mode) return webhost::fail(mode.error());
  settings.install_mode = *mode;
  auto extra = string_list(windows, "installerArgs");
  if (!extra) return webhost::fail(extra.error());
  settings.installer_args = std::move(extra).value();
  return settings;
}

}  // namespace pollux::update
