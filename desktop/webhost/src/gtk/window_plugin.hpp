#pragma once
// plugin:window — the calling window's own controls.
#include "webhost/plugin.hpp"

namespace webhost::gtk {

class GtkApp;

class WindowPlugin : public Plugin {
 public:
  explicit WindowPlugin(GtkApp& app) : app_(app) {}
  std::string name() const override { return "window"; }
  bool handle(App& app, const std::string& command, Invocation& call) override;

 private:
  GtkApp& app_;
};

}  // namespace webhost::gtk
