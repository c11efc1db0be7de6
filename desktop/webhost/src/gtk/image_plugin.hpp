#pragma once
// plugin:image and plugin:resources — RGBA images held by the host and named by resource id.
#include "webhost/plugin.hpp"

namespace webhost::gtk {

class ImagePlugin : public Plugin {
 public:
  std::string name() const override { return "image"; }
  bool handle(App& app, const std::string& command, Invocation& call) override;
};

class ResourcesPlugin : public Plugin {
 public:
  std::string name() const override { return "resources"; }
  bool handle(App& app, const std::string& command, Invocation& call) override;
};

}  // namespace webhost::gtk
