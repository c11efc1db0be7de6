#pragma once
// The framework plug-ins start-up registers, in their fixed order.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "webhost/plugin.hpp"

namespace pollux::host {

struct PluginSlot {
  std::string_view name;
  std::function<std::unique_ptr<webhost::Plugin>()> make;
};

// opener, clipboard-manager, dialog, fs, notification, updater.
std::vector<PluginSlot> plugin_slots();

// The plug-ins of the filled slots, in slot order.
std::vector<std::unique_ptr<webhost::Plugin>> desktop_plugins();

}  // namespace pollux::host
