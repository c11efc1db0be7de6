#pragma once
// plugin:webview — each window's single web view: where it sits, its size, its inspector.
#include "webhost/plugin.hpp"

namespace webhost::gtk {

class GtkApp;

class WebviewPlugin : public Plugin {
 public:
  explicit WebviewPlugin(GtkApp& app) : app_(app) {}
  std::string name() const override { return "webview"; }
  bool handle(App& app, const std::string& command, Invocation& call) override;

 private:
  GtkApp& app_;
};

}  // namespace webhost::gtk
