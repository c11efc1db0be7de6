#pragma once
// plugin:window — a window's state and controls: the window named by the call's `label`, or
// the calling window.
#include <nlohmann/json_fwd.hpp>

#include "webhost/plugin.hpp"

namespace webhost::gtk {

class GtkApp;
struct WebWindow;

class WindowPlugin : public Plugin {
 public:
  explicit WindowPlugin(GtkApp& app) : app_(app) {}
  std::string name() const override { return "window"; }
  bool handle(App& app, const std::string& command, Invocation& call) override;

 private:
  WebWindow* target(const Invocation& call, const nlohmann::json& args);
  GtkApp& app_;
};

}  // namespace webhost::gtk
