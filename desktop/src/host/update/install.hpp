#pragma once
// The update installation: check, download with progress, verify, put in place, start, exit.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/update/download.hpp"
#include "host/update/http_client.hpp"
#include "host/update/updater.hpp"
#include "webhost/result.hpp"

namespace pollux::update {

// What installing needs of the operating system, replaceable in tests.
struct InstallPlatform {
  std::filesystem::path temp_dir;
  // Starts a program without waiting for it.
  std::function<webhost::Result<void>(const std::filesystem::path& program,
                                      const std::vector<std::string>& arguments)> start_program;
  std::function<webhost::Result<void>(const std::filesystem::path& file)> open_with_default_app;
  // Ends the application after the framework's clean-up.
  std::function<void(int code)> exit;
};

enum class InstallOutcome {
  NoUpdate,         // answered false
  InstallerStarted  // never answered: the application is ending
};

inline constexpr const char* kDownloadDoneText = "下载完成，正在安装…";
std::string found_update_text(const std::string& version);  // "发现新版本 {}，开始下载…"

// Nothing is written to disk or started before the download's signature has been verified.
webhost::Result<InstallOutcome> run_install_update(const UpdaterClient& client, HttpClient& http,
                                                   const EventSink& emit, const InstallPlatform& platform);

// Puts a verified download in place and starts it: a Linux program replaces the running one's
// file and is started with the same arguments; a Debian package is opened with the default
// application. Other kinds are refused with "invalid updater binary format".
webhost::Result<void> install_verified(const FoundUpdate& update, std::span<const std::uint8_t> bytes,
                                       const InstallPlatform& platform);

}  // namespace pollux::update
