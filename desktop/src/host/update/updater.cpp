/*
 * Works out which program is running, assembles an update client from configuration and arguments,
 * and asks the configured endpoints for a newer version. current_process finds the file to
 * replace, build_updater_with_headers fails on the first bad input, and check_for_update walks the
 * endpoints until one settles the answer. A found update holds its own copies of the client's
 * values, so the client need not outlive it.
 */
#include "host/update/updater.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/os_error/os_error.hpp"
#include "host/update/manifest.hpp"

namespace pollux::update {

namespace {

// Compares whole path components, so "/mnt/ab/x" does not lie in "/mnt/a", and a path equal to the
// folder does not count as inside. Neither path is resolved here.
bool lies_inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const auto [folder_end, file_at] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return folder_end == folder.end() && file_at != file.end();
}

}  // namespace

std::filesystem::path program_file(const char* appimage, const char* appdir, const std::filesystem::path& running) {
  // Both variables are inherited by every program started from an image's terminal: they
  // name this program's image only while the running file lives in that image's mount.
  if (appimage == nullptr || appdir == nullptr) return running;
  const std::filesystem::path image(appimage), mount(appdir);
  if (!image.is_absolute() || !mount.is_absolute()) return running;
  std::error_code error;
  // The target of /proc/self/exe has its links resolved, so the mount must be resolved too, or one
  // reached through a link would not match. A failure from here on falls back to `running`.
  const auto real_mount = std::filesystem::canonical(mount, error);
  if (error || !lies_inside(running, real_mount)) return running;
  if (!std::filesystem::is_regular_file(image, error)) return running;
  return image;
}

webhost::Result<ProcessInfo> current_process() {
  std::error_code error;
  ProcessInfo info;
  const auto running = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return webhost::fail(os_error_text(error.value()));
  info.executable = program_file(std::getenv("APPIMAGE"), std::getenv("APPDIR"), running);
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  if (!in) return webhost::fail(os_error_text(errno != 0 ? errno : ENOENT));
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> argv;
  // Each argument ends in a NUL: "app\0-v\0" gives "app" and "-v", and no empty piece follows
  // because start then equals the size. Empty arguments in the middle are kept.
  for (std::size_t start = 0; start < all.size();) {
    const auto end = all.find('\0', start);
    argv.push_back(all.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The first entry is the program name and is dropped; an empty command line must not reach
  // begin() + 1.
  if (!argv.empty()) info.arguments.assign(argv.begin() + 1, argv.end());
  return info;
}

webhost::Result<UpdaterClient> build_updater_with_headers(const webhost::AppConfig& config,
                                                          const UpdateArguments& arguments,
                                                          const webhost::Result<ProcessInfo>& process) {
  // The order of the checks decides which error is reported when several inputs are bad: a failed
  // `process` shows only once headers, settings and version have passed.
  auto headers = identifying_headers(arguments.install_id, arguments.account_id, arguments.channel);
  if (!headers) return webhost::fail(headers.error());
  auto settings = parse_updater_settings(config.plugin_settings_json);
  if (!settings) return webhost::fail(settings.error());
  auto current = parse_version(config.identity.version);
  if (!current) return webhost::fail("invalid application version: " + current.error());
  if (!process) return webhost::fail(process.error());
  if (!process->executable.has_parent_path()) return webhost::fail("Failed to determine updater package extract path.");
  return UpdaterClient{.settings = std::move(settings).value(),
                       .current_version = std::move(current).value(),
                       .product_name = config.identity.product_name,
                       .headers = std::move(headers).value(),
                       .process = process.value()};
}

std::string updater_user_agent(std::string_view app_version) {
  return "pollux-updater/" + std::string(app_version);
}

webhost::Result<std::optional<FoundUpdate>> check_for_update(const UpdaterClient& client, HttpClient& http) {
  // Accept is added for the check alone; the found update gets client.headers without it.
  const Headers headers = with_default_header(client.headers, "Accept", "application/json");
  std::optional<std::string> last_error;
  std::optional<UpdateManifest> manifest;
  for (const auto& endpoint : client.settings.endpoints) {
    auto response = http.get(endpoint, headers);
    if (!response) {
      last_error = response.error();
      continue;
    }
    if (response->status == 204) return std::optional<FoundUpdate>{};
    // Such a status moves on without an error text of its own: a failed connection followed by a
    // 404 reports the connection error, while 404s alone end in the general message below.
    if (response->status < 200 || response->status > 299) continue;
    const auto json = nlohmann::json::parse(response->body, nullptr, /*allow_exceptions=*/false);
    // A body that is not JSON ends the whole check, unlike JSON that read_manifest refuses, after
    // which the next endpoint is tried.
    if (json.is_discarded()) return webhost::fail("error decoding response body: expected a JSON value");
    auto read = read_manifest(json);
    if (!read) {
      last_error = read.error();
      continue;
    }
    // An earlier endpoint's failure must be forgotten here, or it would be reported below despite
    // this valid manifest.
    last_error.reset();
    manifest = std::move(read).value();
    break;
  }
  if (last_error) return webhost::fail(*last_error);
  if (!manifest) return webhost::fail("Could not fetch a valid release JSON from the remote");

  const bool newer = compare_versions(manifest->version, client.current_version) > 0;
  // The entry is chosen before the version decides, so a manifest without one always fails.
  auto entry = choose_platform(*manifest, client.platform_keys);
  if (!entry) return webhost::fail(entry.error());
  if (!newer) return std::optional<FoundUpdate>{};
  return std::optional<FoundUpdate>{FoundUpdate{
      .version = manifest->version.text(),
      .current_version = client.current_version.text(),
      .download_url = entry->url,
      .signature = entry->signature,
      .headers = client.headers,
      .product_name = client.product_name,
      .public_key = client.settings.pubkey,
      .install_mode = client.settings.install_mode,
      .installer_args = client.settings.installer_args,
      .process = client.process,
  }};
}

}  // namespace pollux::update
