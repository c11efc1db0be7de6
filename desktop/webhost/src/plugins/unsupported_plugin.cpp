/*
 * Turns a fixed list of command names into refusals that carry a reason, and builds two such
 * plug-ins. One class serves both, because the name, the command set and the reason are data given
 * at construction and left unchanged by handle.
 */
#include "plugins/unsupported_plugin.hpp"

#include "core/command_router.hpp"

namespace webhost::plugins {

// An unlisted name returns false with no reply, so a command has to be in the set for its caller
// to get the explanation.
bool UnsupportedPlugin::handle(App&, const std::string& command, Invocation& call) {
  if (!commands_.contains(command)) return false;
  call.reply->reject_json(core::json_string("Command " + call.command + " is not supported: " + reason_));
  return true;
}

// Names are matched exactly: `set_text` is refused with the reason below, while `setText` is not
// claimed.
std::unique_ptr<Plugin> make_menu_plugin() {
  return std::make_unique<UnsupportedPlugin>(
      "menu",
      std::set<std::string, std::less<>>{"append", "create_default", "get", "insert", "is_checked", "is_enabled",
                                         "items", "new", "popup", "prepend", "remove", "remove_at",
                                         "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
                                         "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked",
                                         "set_enabled", "set_icon", "set_text", "text"},
      "pages draw their own menus; windows here have no native menus");
}

std::unique_ptr<Plugin> make_tray_plugin() {
  return std::make_unique<UnsupportedPlugin>(
      "tray",
      std::set<std::string, std::less<>>{"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
                                         "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click",
                                         "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"},
      "the application owns its one tray icon; pages cannot make or change tray icons");
}

}  // namespace webhost::plugins
