// The application configuration: identity, the main window, the security policy, the
// updater settings, the grants and scopes, the asset table and the default icon.
#include <array>
#include <initializer_list>
#include <vector>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base64.hpp"
#include "build_settings.hpp"
#include "config/app_config.hpp"
#include "grants.hpp"

namespace quillmar::config {
namespace {

constexpr std::string_view kProductName = "Quillmar";
constexpr std::string_view kVersion = "2.2.3";
constexpr std::string_view kIdentifier = "com.quillmarai.quillmar";
constexpr std::string_view kDevUrl = "http://localhost:1420/";
// Allowed for stylesheets and fonts; nothing in the interface loads from it, and it never resolves.
constexpr std::string_view kStaticAssetHost = "https://static.quillmar.invalid";
constexpr std::string_view kUpdatePath = "/api/v1/update/quillmar/pro-client/latest.json";

constexpr bool is_semver_core(std::string_view text) {
  int parts = 0;
  std::size_t digits = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && digits > 0) {
      ++parts, digits = 0;
    } else {
      return false;
    }
  }
  return parts == 2 && digits > 0;
}
static_assert(is_semver_core(kVersion));
static_assert(kIdentifier.size() == 23);

constexpr auto kUpdatePublicKey = base64_encode<build::kUpdatePublicKeyFile.size()>(build::kUpdatePublicKeyFile);
static_assert(kUpdatePublicKey.size() == 152, "the update key must be a two-line minisign public-key file");

std::string content_security_policy() {
  const std::string asset_host(kStaticAssetHost);
  const std::array<std::string, 7> directives = {
      "default-src 'self'",
      "img-src 'self' data: blob: https: http:",
      "media-src 'self' data: blob: https: http:",
      "style-src 'self' 'unsafe-inline' " + asset_host,
      "font-src 'self' " + asset_host,
      "frame-src 'self' http: https: pollux://runner pollux://canvas-runner",
      "connect-src 'self' ipc: http://ipc.localhost http://localhost:* ws://localhost:* http: https: ws: wss: "
      "blob: data:",
  };
  std::string policy;
  for (const auto& directive : directives) {
    policy += (policy.empty() ? "" : "; ") + directive;
  }
  return policy;
}

std::string join_policy(std::initializer_list<std::string_view> directives) {
  std::string policy;
  for (auto directive : directives) {
    policy += (policy.empty() ? "" : "; ") + std::string(directive);
  }
  return policy;
}

// Runner pages: one inline bootstrap (its hash is added when served) that imports the bundles it
// is sent from blob: addresses. Artifacts may run inline script and eval but reach no network;
// model scripts and canvas plug-ins may eval and call http(s) services.
std::vector<webhost::IsolatedHost> isolated_hosts() {
  return {
      {.host = "runner",
       .asset_prefix = "/runner/",
       .csp = join_policy({"default-src 'none'", "script-src 'self' 'unsafe-inline' 'unsafe-eval' blob:",
                           "style-src 'self' 'unsafe-inline'", "img-src 'self' data: blob: https: http:",
                           "media-src 'self' data: blob: https: http:", "font-src 'self' data:",
                           "connect-src 'none'", "form-action 'none'", "base-uri 'none'",
                           // keeps the page opaque also as a window of its own
                           "sandbox allow-scripts allow-pointer-lock allow-modals allow-popups"})},
      {.host = "canvas-runner",
       .asset_prefix = "/canvas-runner/",
       .csp = join_policy({"default-src 'none'", "script-src 'self' 'unsafe-eval' blob:",
                           "style-src 'self' 'unsafe-inline'", "img-src 'self' data: blob: http: https:",
                           "media-src 'self' data: blob: http: https:", "connect-src http: https:",
                           "form-action 'none'", "base-uri 'none'"})},
  };
}

std::string plugin_settings_json() {
  nlohmann::ordered_json updater;
  updater["endpoints"] = {"https://" + std::string(build::kUpdateHost) + std::string(kUpdatePath)};
  updater["pubkey"] = std::string(kUpdatePublicKey.begin(), kUpdatePublicKey.end());
  return nlohmann::ordered_json{{"updater", updater}}.dump();
}

webhost::WindowConfig main_window() {
  return {
      .label = std::string(kMainWindow),
      .url = "index.html",
      .title = std::string(kProductName),
      .width = 1080,
      .height = 720,
      // Larger than the initial size, as the product ships it: the window opens at the minimum.
      .min_width = 1180,
      .min_height = 800,
      .create = true,
      .resizable = true,
      .maximizable = true,
      .minimizable = true,
      .closable = true,
      .focus = true,
      .visible = true,
      .decorations = true,
      .drag_drop_enabled = true,
  };
}

}  // namespace

webhost::AppConfig generate_context(const webhost::AssetTable& assets) {
  return {
      .identity = {std::string(kProductName), std::string(kVersion), std::string(kIdentifier)},
      .windows = {main_window()},
      .csp = content_security_policy(),
      .dev_url = std::string(kDevUrl),
      .grants = command_grants(),
      .fs_scope = fs_scope(),
      .opener_scope = opener_scope(),
      .plugin_settings_json = plugin_settings_json(),
      .assets = assets,
      .default_icon = default_window_icon(),
      .isolated_hosts = isolated_hosts(),
  };
}

}  // namespace quillmar::config
