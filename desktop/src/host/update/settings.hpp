#pragma once
// The updater's settings, read from the configuration's plug-in settings.
#include <string>
#include <string_view>
#include <vector>

#include "webhost/result.hpp"

namespace pollux::update {

enum class InstallMode { BasicUi, Quiet, Passive };

struct UpdaterSettings {
  std::vector<std::string> endpoints;  // manifest URLs, every one https
  std::string pubkey;                  // base64 of a minisign public-key file
  InstallMode install_mode = InstallMode::Passive;
  std::vector<std::string> installer_args;  // extra arguments for a Windows installer
};

// `plugin_settings_json` is {"updater": {"endpoints": [...], "pubkey": "...", "windows": {...}}}.
// A non-https endpoint or an empty endpoint list is refused with the updater's own texts.
webhost::Result<UpdaterSettings> parse_updater_settings(std::string_view plugin_settings_json);

}  // namespace pollux::update
