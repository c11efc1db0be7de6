/*
 * Closes one entry of the application's shared Resources by the numeric id in the call's
 * arguments, and answers with `null` or an error text.
 */
#include "plugins/resources_plugin.hpp"

#include <nlohmann/json.hpp>

#include "core/command_router.hpp"
#include "webhost/app.hpp"
#include "webhost/resources.hpp"

namespace webhost::plugins {

bool ResourcesPlugin::handle(App& app, const std::string& command, Invocation& call) {
  if (command != "close") return false;
  const auto* text = std::get_if<std::string>(&call.payload);
  auto args = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  // For a value that is not an object, `rid` is just a placeholder, so the test below asks
  // is_object first and reads through `rid` last.
  auto rid = args.is_object() ? args.find("rid") : args.end();
  if (!args.is_object() || rid == args.end() || !rid->is_number_unsigned()) {
    call.reply->reject_json(core::json_string("invalid args `rid` for command `" + call.command + "`"));
  } else if (!app.state<Resources>().close(rid->get<std::uint64_t>())) {
    call.reply->reject_json(core::json_string("resource id " + std::to_string(rid->get<std::uint64_t>()) + " is invalid"));
  } else {
    call.reply->resolve_json("null");
  }
  return true;
}

}  // namespace webhost::plugins
