#pragma once
// A plug-in answers the commands "plugin:<name>|<command>" and may add page scripts.
#include <string>
#include <vector>

#include "webhost/invocation.hpp"

namespace webhost {

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string name() const = 0;
  // Scripts injected at document start into every page of the app's own origin.
  virtual std::vector<std::string> page_scripts() const { return {}; }
  // `command` is the part after '|'. True when claimed (and then answered exactly once).
  virtual bool handle(App& app, const std::string& command, Invocation& call) = 0;
};

}  // namespace webhost
