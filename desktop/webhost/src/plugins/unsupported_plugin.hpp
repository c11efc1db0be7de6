#pragma once
// A plug-in whose commands have no meaning on this desktop: each call is refused with a text
// that says why, instead of "not found".
#include <set>
#include <string>

#include "webhost/plugin.hpp"

namespace webhost::plugins {

class UnsupportedPlugin : public Plugin {
 public:
  UnsupportedPlugin(std::string name, std::set<std::string, std::less<>> commands, std::string reason)
      : name_(std::move(name)), commands_(std::move(commands)), reason_(std::move(reason)) {}
  std::string name() const override { return name_; }
  bool handle(App& app, const std::string& command, Invocation& call) override;

 private:
  std::string name_;
  std::set<std::string, std::less<>> commands_;
  std::string reason_;
};

// Native menus: pages draw their own menus.
std::unique_ptr<Plugin> make_menu_plugin();
// Tray icons: the application owns the one tray icon; pages do not make their own.
std::unique_ptr<Plugin> make_tray_plugin();

}  // namespace webhost::plugins
