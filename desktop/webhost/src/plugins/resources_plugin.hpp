#pragma once
// plugin:resources — releases any object a page holds by resource id.
#include "webhost/plugin.hpp"

namespace webhost::plugins {

class ResourcesPlugin : public Plugin {
 public:
  std::string name() const override { return "resources"; }
  bool handle(App& app, const std::string& command, Invocation& call) override;
};

}  // namespace webhost::plugins
