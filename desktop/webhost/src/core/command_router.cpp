#include "core/command_router.hpp"

#include <nlohmann/json.hpp>
#include <set>

namespace webhost::core {

std::string json_string(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string internal_error_text(std::string_view command) {
  return "Command " + std::string(command) + " failed unexpectedly";
}

namespace {

// Plug-ins read their arguments from the JSON text alone: byte members go back into it.
void inline_for_text_readers(Invocation& call) {
  auto* text = std::get_if<std::string>(&call.payload);
  if (!text || call.byte_members.empty()) return;
  *text = inline_byte_members(*text, call.byte_members);
  call.byte_members = {};
}

}  // namespace

Result<void> check_plugin_names(const std::vector<std::unique_ptr<Plugin>>& plugins) {
  std::set<std::string> seen;
  for (const auto& p : plugins) {
    if (!seen.insert(p->name()).second) return fail("the plug-in `" + p->name() + "` is registered twice");
  }
  return {};
}

CommandRouter::CommandRouter(CommandAuthority authority, std::vector<std::unique_ptr<Plugin>> plugins,
                             CommandHandler handler)
    : authority_(std::move(authority)), plugins_(std::move(plugins)), handler_(std::move(handler)) {}

bool CommandRouter::route(App& app, Invocation& call) const {
  constexpr std::string_view kPrefix = "plugin:";
  std::string_view name = call.command;
  if (name.starts_with(kPrefix)) {
    auto bar = name.find('|');
    if (bar == std::string_view::npos) return false;
    std::string_view plugin = name.substr(kPrefix.size(), bar - kPrefix.size());
    std::string command(name.substr(bar + 1));
    inline_for_text_readers(call);
    for (const auto& p : plugins_) {
      if (p->name() == plugin) return p->handle(app, command, call);
    }
    return false;
  }
  return handler_ && handler_(app, call);
}

void CommandRouter::dispatch(App& app, Invocation& call) const {
  if (auto allowed = authority_.check(call.command, call.window_label, call.origin); !allowed) {
    call.reply->reject_json(json_string(allowed.error()));
    return;
  }
  try {
    if (!route(app, call)) call.reply->reject_json(json_string(not_found_text(call.command)));
  } catch (...) {
    // A handler fault must not unwind into the caller's C frames; the first answer wins,
    // so this only reaches the page when the handler had not answered yet.
    call.reply->reject_json(json_string(internal_error_text(call.command)));
  }
}

}  // namespace webhost::core
