#pragma once
// plugin:event — page listeners of host events, and events emitted by pages.
#include "core/event_hub.hpp"
#include "webhost/plugin.hpp"

namespace webhost::plugins {

class EventPlugin : public Plugin {
 public:
  explicit EventPlugin(core::EventHub& hub) : hub_(hub) {}
  std::string name() const override { return "event"; }
  bool handle(App& app, const std::string& command, Invocation& call) override;

 private:
  core::EventHub& hub_;
};

}  // namespace webhost::plugins
