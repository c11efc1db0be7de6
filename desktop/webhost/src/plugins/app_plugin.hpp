#pragma once
// plugin:app — the application's identity as the configuration gives it.
#include "webhost/plugin.hpp"

namespace webhost::plugins {

inline constexpr const char* kFrameworkVersion = "1.0.0";

class AppPlugin : public Plugin {
 public:
  std::string name() const override { return "app"; }
  bool handle(App& app, const std::string& command, Invocation& call) override;
};

}  // namespace webhost::plugins
