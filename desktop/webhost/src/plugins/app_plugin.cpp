/*
 * Answers questions about the application from its configured identity and a few fixed values,
 * replying at once with JSON text and keeping no state of its own.
 */
#include "plugins/app_plugin.hpp"

#include "core/command_router.hpp"
#include "webhost/app.hpp"

namespace webhost::plugins {

// Replies must be JSON text, so strings go through json_string while `true` and `null` are sent as
// bare literals. False means the name is unknown and nothing was replied.
bool AppPlugin::handle(App& app, const std::string& command, Invocation& call) {
  using core::json_string;
  const Identity& id = app.config().identity;
  if (command == "name") call.reply->resolve_json(json_string(id.product_name));
  else if (command == "version") call.reply->resolve_json(json_string(id.version));
  else if (command == "identifier") call.reply->resolve_json(json_string(id.identifier));
  else if (command == "bundle_type") call.reply->resolve_json(json_string("deb"));
  else if (command == "framework_version") call.reply->resolve_json(json_string(kFrameworkVersion));
  else if (command == "supports_multiple_windows") call.reply->resolve_json("true");
  // Application-level listeners are not used by our pages; accepting them keeps callers simple.
  else if (command == "register_listener" || command == "remove_listener") call.reply->resolve_json("null");
  else return false;
  return true;
}

}  // namespace webhost::plugins
