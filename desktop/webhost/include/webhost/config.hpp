#pragma once
// The application configuration the framework is built from. Product-agnostic: the values
// live in the application's own configuration library.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace webhost {

struct WindowConfig {
  std::string label;
  std::string url;  // page of the app's own origin ("index.html") or an outside http(s) address
  std::string title;
  int width = 800, height = 600;
  int min_width = 0, min_height = 0;  // 0: no minimum
  bool create = true;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  bool focus = true, visible = true, decorations = true, drag_drop_enabled = true;
};

// Who may call one command: a page context plus window-label globs ('*' = any run of characters).
struct GrantEntry {
  enum class Context { Local, Remote };
  Context context = Context::Local;
  std::string url_pattern;  // remote entries only, e.g. "https://*"
  std::vector<std::string> windows;
};

struct CommandGrant {
  std::string command;  // as page script sends it: "local_read", "plugin:fs|write_file"
  std::vector<GrantEntry> allow;
  std::vector<GrantEntry> deny;
};

struct Scope {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

struct Identity {
  std::string product_name;
  std::string version;
  std::string identifier;
};

// One file of the embedded web interface: a Brotli stream inside the asset blob.
struct AssetEntry {
  std::string_view path;  // "/index.html", "/home/技能.png"
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  std::string_view mime;  // decided when the table was generated
};

struct PageHashes {
  std::string_view path;
  std::span<const std::string_view> hashes;  // "'sha256-…'"
};

struct AssetTable {
  std::span<const std::uint8_t> blob;
  std::span<const AssetEntry> entries;
  std::span<const std::string_view> script_hashes;  // ascending byte order of path
  std::span<const PageHashes> page_hashes;
};

struct Icon {
  std::span<const std::uint8_t> rgba;
  int width = 0, height = 0;
};

// A host name of the app's scheme that serves only the files under its prefix, with its own
// policy and no command grants: pages that need script the app's own policy forbids run there.
struct IsolatedHost {
  std::string host;          // "canvas-runner" for pollux://canvas-runner/
  std::string asset_prefix;  // "/canvas-runner/": the only files the host serves
  std::string csp;           // the host's whole policy; only the page's own inline-script hashes are added
};

struct AppConfig {
  Identity identity;
  std::vector<WindowConfig> windows;
  std::string csp;  // stored policy; script hashes are added when a page is served
  std::string dev_url;
  std::vector<CommandGrant> grants;
  Scope fs_scope;
  Scope opener_scope;
  std::string plugin_settings_json;  // {"updater": {...}}
  AssetTable assets;
  Icon default_icon;
  std::vector<IsolatedHost> isolated_hosts;
};

}  // namespace webhost
