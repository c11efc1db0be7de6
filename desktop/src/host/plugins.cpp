#include "host/plugins.hpp"

namespace pollux::host {

// A plug-in joins by giving its slot the framework's factory, e.g. {"dialog", make_dialog_plugin}.
std::vector<PluginSlot> plugin_slots() {
  return {{"opener", {}}, {"clipboard-manager", {}}, {"dialog", {}},
          {"fs", {}},     {"notification", {}},      {"updater", {}}};
}

std::vector<std::unique_ptr<webhost::Plugin>> desktop_plugins() {
  std::vector<std::unique_ptr<webhost::Plugin>> plugins;
  for (const auto& slot : plugin_slots()) {
    if (slot.make) plugins.push_back(slot.make());
  }
  return plugins;
}

}  // namespace pollux::host
