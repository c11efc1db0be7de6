#pragma once
// The update client both update commands set up, and the update check.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/update/http_client.hpp"
#include "host/update/request_headers.hpp"
#include "host/update/semver.hpp"
#include "host/update/settings.hpp"
#include "webhost/config.hpp"
#include "webhost/result.hpp"

namespace pollux::update {

// This build's platform key in the manifest's `platforms`.
inline const std::vector<std::string> kPlatformKeys = {"linux-x86_64"};

// The running program as the updater sees it.
struct ProcessInfo {
  std::filesystem::path executable;
  std::vector<std::string> arguments;  // after the program path
};

// The file an update replaces: `running` (the target of /proc/self/exe), or the image file
// that `appimage` names when `running` lies inside that image's mount `appdir` (the running
// file then lives in a read-only mount).
std::filesystem::path program_file(const char* appimage, const char* appdir, const std::filesystem::path& running);

// The running process: its program file (above, from APPIMAGE and APPDIR) and
// /proc/self/cmdline. Fails with the system's text.
webhost::Result<ProcessInfo> current_process();

struct UpdaterClient {
  UpdaterSettings settings;
  Version current_version;
  std::string product_name;
  Headers headers;  // identifying headers of this call
  ProcessInfo process;
  std::vector<std::string> platform_keys = kPlatformKeys;
};

struct UpdateArguments {
  std::optional<std::string> install_id, account_id, channel;
};

// Fails with "failed to parse header value", the settings' texts, the system's text when the
// program's own path is unknown, or "Failed to determine updater package extract path.".
webhost::Result<UpdaterClient> build_updater_with_headers(const webhost::AppConfig& config,
                                                          const UpdateArguments& arguments,
                                                          const webhost::Result<ProcessInfo>& process);

// The user-agent text of the update client's requests: its name and the application's version.
std::string updater_user_agent(std::string_view app_version);

struct FoundUpdate {
  std::string version;  // canonical text
  std::string current_version;
  std::string download_url;
  std::string signature;
  Headers headers;
  std::string product_name;
  std::string public_key;
  InstallMode install_mode = InstallMode::Passive;
  std::vector<std::string> installer_args;
  ProcessInfo process;
};

// Asks each endpoint in turn. Nothing when no newer build is offered.
webhost::Result<std::optional<FoundUpdate>> check_for_update(const UpdaterClient& client, HttpClient& http);

}  // namespace pollux::update
