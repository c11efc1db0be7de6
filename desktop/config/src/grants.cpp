/*
 * Builds the lists that say which window, showing which kind of page, may call which command. The
 * host's own commands and the plug-in commands sit in two fixed tables, and command_grants turns
 * each entry into one grant, with own commands routed by two small exception lists. The same table
 * of own commands feeds the permission manifest, so the two cannot drift apart. The file-system
 * and opener scopes are separate lists that limit arguments rather than callers.
 */
#include "grants.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "config/app_config.hpp"

namespace quillmar::config {
namespace {

using webhost::CommandGrant;
using webhost::GrantEntry;

// The size is written out: one name too many fails to compile, but one too few leaves an empty
// name at the end that would get a grant and a manifest entry. Change the 24 together with the
// list.
constexpr std::array<std::string_view, 24> kOwnCommands = {
    "app_info",
    "check_update",
    "complete_app_link_request",
    "discover_lan_devices",
    "import_ics",
    "install_qm_cli",
    "install_update",
    "local_delete",
    "local_mkdir",
    "local_read",
    "local_scan",
    "local_write",
    "open_app_webview",
    "open_browser_window",
    "open_external_url",
    "open_topic_window",
    "pick_directory",
    "prepare_ops_support_localhost_proxy",
    "query_app_link_request",
    "read_dropped_file",
    "release_ops_support_localhost_proxy",
    "request_app_link",
    "save_as",
    "save_download",
};

// Own commands that are not for the local pages of main and topic windows.
constexpr std::string_view kMainOnly = "complete_app_link_request";
// These are granted to remote pages in app windows and get no local entry at all.
constexpr std::array<std::string_view, 2> kAppWindowOnly = {"query_app_link_request", "request_app_link"};

// Holds views only; the names are literals and each list's array lives as long as the table it is
// initialised in.
struct PluginCommands {
  std::string_view plugin;
  std::initializer_list<std::string_view> commands;
};

// Plug-in commands granted to the local pages of main and topic windows.
const PluginCommands kLocalPluginCommands[] = {
    {"app", {"bundle_type", "framework_version", "identifier", "name", "register_listener", "remove_listener",
             "supports_multiple_windows", "version"}},
    {"clipboard-manager", {"read_image", "read_text", "write_image"}},
    {"dialog", {"open", "save"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"fs", {"open", "read_file", "write", "write_file"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup",
              "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
              "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon",
              "set_text", "text"}},
    {"notification", {"batch", "cancel", "check_permissions", "create_channel", "delete_channel", "get_active",
                      "get_pending", "is_permission_granted", "list_channels", "notify", "permission_state",
                      "register_action_types", "register_listener", "remove_active", "request_permission",
                      "show"}},
    {"opener", {"open_path", "open_url", "reveal_item_in_dir"}},
    {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
              "resolve_directory"}},
    {"resources", {"close"}},
    {"tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
              "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
              "set_visible"}},
    {"updater", {"check", "download", "download_and_install", "install"}},
    {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window", {"activity_name", "available_monitors", "close", "current_monitor", "cursor_position",
                "get_all_windows", "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top",
                "is_closable", "is_decorated", "is_enabled", "is_focused", "is_fullscreen", "is_maximizable",
                "is_maximized", "is_minimizable", "is_minimized", "is_resizable", "is_visible", "minimize",
                "monitor_from_point", "outer_position", "outer_size", "primary_monitor", "scale_factor",
                "scene_identifier", "start_dragging", "theme", "title", "toggle_maximize"}},
};

// A local grant is told apart by its context, so the URL pattern stays empty.
GrantEntry local(std::vector<std::string> windows) {
  return {.context = GrantEntry::Context::Local, .url_pattern = {}, .windows = std::move(windows)};
}

// "http://*" and "https://*": any host on the scheme's default port.
std::vector<GrantEntry> remote_web(const std::vector<std::string>& windows) {
  // One entry per scheme, each with its own copy of the window labels.
  return {{.context = GrantEntry::Context::Remote, .url_pattern = "http://*", .windows = windows},
          {.context = GrantEntry::Context::Remote, .url_pattern = "https://*", .windows = windows}};
}

// "main" is spelled out here and in own_command_grant, so it has to be kept equal to kMainWindow.
GrantEntry local_main_and_topics() { return local({"main", "topic-*"}); }

// The last return is the default: a command newly added to kOwnCommands is open to the local pages
// of main and topic windows unless it is also put in one of the exception lists. "app_info" gets
// that one local entry, while "request_app_link" gets two remote ones.
std::vector<GrantEntry> own_command_grant(std::string_view command) {
  if (command == kMainOnly) return {local({"main"})};
  if (std::ranges::find(kAppWindowOnly, command) != kAppWindowOnly.end()) return remote_web({"app-webview-*"});
  return {local_main_and_topics()};
}

// Permission names use hyphens where commands use underscores: "install_qm_cli" becomes
// "install-qm-cli".
std::string kebab(std::string_view command) {
  std::string out(command);
  std::ranges::replace(out, '_', '-');
  return out;
}

}  // namespace

// The view refers to a constant array with static storage, so callers may keep it.
std::span<const std::string_view> own_command_names() { return kOwnCommands; }

// Follows the order of kOwnCommands. The command is a view into that table, while the two
// permission names are strings of their own.
std::vector<PermissionPair> own_permission_manifest() {
  std::vector<PermissionPair> manifest;
  for (auto command : kOwnCommands) {
    manifest.push_back({command, "allow-" + kebab(command), "deny-" + kebab(command)});
  }
  return manifest;
}

// Own commands come first, then the plug-in commands in table order. Every deny list is left
// empty, so a command is withheld from a window by the absence of an allow entry.
std::vector<CommandGrant> command_grants() {
  std::vector<CommandGrant> grants;
  for (auto command : kOwnCommands) {
    grants.push_back({.command = std::string(command), .allow = own_command_grant(command), .deny = {}});
  }
  for (const auto& [plugin, commands] : kLocalPluginCommands) {
    for (auto command : commands) {
      // The plug-in's name is part of the key because commands repeat between plug-ins:
      // "plugin:dialog|open" and "plugin:fs|open" are different grants.
      CommandGrant grant{.command = "plugin:" + std::string(plugin) + "|" + std::string(command),
                         .allow = {local_main_and_topics()},
                         .deny = {}};
      // Pages in the in-app browser may ask whether notifications are allowed, and nothing else.
      if (plugin == "notification" && command == "is_permission_granted") {
        // Added to the local entry, not in place of it, so this one command ends up with three
        // allow entries.
        std::ranges::move(remote_web({"inapp-browser", "inapp-viewer"}), std::back_inserter(grant.allow));
      }
      // Moved only after the exception above has been applied, since the grant is empty
      // afterwards.
      grants.push_back(std::move(grant));
    }
  }
  return grants;
}

// The patterns start with placeholders for the user's folders, not with real paths.
webhost::Scope fs_scope() {
  return {.allow = {"$HOME/**", "$DOWNLOAD/**", "$DESKTOP/**", "$DOCUMENT/**", "$PICTURE/**"}, .deny = {}};
}

// Only these four schemes are listed, so a file: address, for example, matches no entry.
webhost::Scope opener_scope() { return {.allow = {"mailto:*", "tel:*", "http://*", "https://*"}, .deny = {}}; }

}  // namespace quillmar::config
