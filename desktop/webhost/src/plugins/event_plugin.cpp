/*
 * Lets pages subscribe to events, drop a subscription and send events. A call is checked in stages
 * (command name, JSON arguments, event name, then the members its command needs), and the first
 * failed check after the name rejects it. Subscriptions go to the hub, held by reference and filed
 * under the calling window's label, while sent events go through App.
 */
#include "plugins/event_plugin.hpp"

#include <nlohmann/json.hpp>

#include "core/command_router.hpp"
#include "webhost/app.hpp"

namespace webhost::plugins {
namespace {

using nlohmann::json;

// Holds either a parsed object or an error; an empty `error` means `value` is an object.
struct Args {
  json value;
  std::string error;
};

// With exceptions off, malformed text parses to a discarded value, which is not an object, so one
// check covers bad JSON as well as arrays and scalars.
Args parse_args(const Invocation& call) {
  const auto* text = std::get_if<std::string>(&call.payload);
  if (!text) return {{}, "invalid args for command " + call.command + ": expected a JSON object"};
  json v = json::parse(*text, nullptr, false);
  if (!v.is_object()) return {{}, "invalid args for command " + call.command + ": expected a JSON object"};
  return {std::move(v), {}};
}

// A string member; nothing when absent or of another type.
std::optional<std::string> text_arg(const json& args, const char* key) {
  auto it = args.find(key);
  if (it == args.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Takes non-negative integers as JSON writes them: 7 passes, while -7, 7.0 and "7" give nothing.
std::optional<std::uint64_t> id_arg(const json& args, const char* key) {
  auto it = args.find(key);
  if (it == args.end() || !it->is_number_unsigned()) return std::nullopt;
  return it->get<std::uint64_t>();
}

std::string invalid(const std::string& command, const char* key) {
  return "invalid args `" + std::string(key) + "` for command `" + command + "`";
}

}  // namespace

bool EventPlugin::handle(App& app, const std::string& command, Invocation& call) {
  if (command != "listen" && command != "unlisten" && command != "emit" && command != "emit_to") return false;
  // Refusals answer the call, which the plug-in still claims.
  auto refuse = [&](const std::string& text) {
    call.reply->reject_json(core::json_string(text));
    return true;
  };
  Args args = parse_args(call);
  if (!args.error.empty()) return refuse(args.error);
  auto event = text_arg(args.value, "event");
  // Checked for unlisten as well, so that call needs a valid `event` beside its `eventId`.
  if (!event || !core::is_valid_event_name(*event)) return refuse(invalid(call.command, "event"));

  if (command == "listen") {
    auto handler = id_arg(args.value, "handler");
    if (!handler) return refuse(invalid(call.command, "handler"));
    auto id = hub_.listen(call.window_label, *event, *handler);
    call.reply->resolve_json(std::to_string(id));
  } else if (command == "unlisten") {
    auto id = id_arg(args.value, "eventId");
    if (!id) return refuse(invalid(call.command, "eventId"));
    hub_.unlisten(call.window_label, *id);
    call.reply->resolve_json("null");
  } else {
    // Re-serialised, so a page can only ever hand other pages a JSON value.
    auto payload = args.value.contains("payload") ? args.value["payload"] : json(nullptr);
    // `replace` makes dump put U+FFFD where a string holds bad UTF-8 instead of throwing.
    std::string text = payload.dump(-1, ' ', false, json::error_handler_t::replace);
    if (command == "emit") {
      app.emit(*event, text);
    } else {
      auto target = text_arg(args.value, "target");
      if (!target) return refuse(invalid(call.command, "target"));
      app.emit_to(*target, *event, text);
    }
    call.reply->resolve_json("null");
  }
  return true;
}

}  // namespace webhost::plugins
