#include "host/plugins.hpp"

#include "host/update/updater_plugin.hpp"
#include "webhost/plugins/plugins.hpp"

namespace pollux::host {

// A plug-in joins by giving its slot the framework's factory, e.g. {"dialog", make_dialog_plugin}.
std::vector<PluginSlot> plugin_slots() {
  using namespace webhost::plugins;
  return {{"opener", make_opener_plugin},
          {"clipboard-manager", make_clipboard_plugin},
          {"dialog", make_dialog_plugin},
          {"fs", make_fs_plugin},
          {"notification", make_notification_plugin},
          {"updater", pollux::update::make_updater_plugin}};
}

std::vector<std::unique_ptr<webhost::Plugin>> desktop_plugins() {
  std::vector<std::unique_ptr<webhost::Plugin>> plugins;
  for (const auto& slot : plugin_slots()) {
    if (slot.make) plugins.push_back(slot.make());
  }
  // The framework's path and image parts; the clipboard's images travel as resources.
  plugins.push_back(webhost::plugins::make_path_plugin());
  plugins.push_back(webhost::plugins::make_image_plugin());
  return plugins;
}

}  // namespace pollux::host
