#pragma once
// Takes every command call from a page: the command authority first, then the plug-in named
// in "plugin:<name>|<cmd>" or the application's command handler; unclaimed calls are
// answered "Command {} not found". Exceptions from handlers never leave this class.
#include <memory>
#include <string>
#include <vector>

#include "core/command_authority.hpp"
#include "webhost/app.hpp"
#include "webhost/invocation.hpp"
#include "webhost/plugin.hpp"
#include "webhost/result.hpp"

namespace webhost::core {

class CommandRouter {
 public:
  CommandRouter(CommandAuthority authority, std::vector<std::unique_ptr<Plugin>> plugins,
                CommandHandler handler);

  void dispatch(App& app, Invocation& call) const;

  const std::vector<std::unique_ptr<Plugin>>& plugins() const { return plugins_; }

 private:
  bool route(App& app, Invocation& call) const;

  CommandAuthority authority_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  CommandHandler handler_;
};

// Fails naming a plug-in name registered twice: calls would reach only the first of them.
Result<void> check_plugin_names(const std::vector<std::unique_ptr<Plugin>>& plugins);

// The text of a call whose handler failed unexpectedly.
std::string internal_error_text(std::string_view command);

// A JSON string literal of `text`.
std::string json_string(std::string_view text);

}  // namespace webhost::core
