// "notification": desktop notifications through libnotify. Without a notification service
// the call still succeeds and nothing is shown.
#include <libnotify/notify.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "common/call.hpp"
#include "webhost/app.hpp"
#include "webhost/plugins/plugins.hpp"

namespace webhost::plugins {
namespace {

struct Note {
  std::string title, body, icon;
};

Note note_of(const nlohmann::json& options) {
  auto text = [&](const char* key) {
    auto it = options.find(key);
    return it != options.end() && it->is_string() ? it->get<std::string>() : std::string{};
  };
  return {text("title"), text("body"), text("icon")};
}

// Runs on a worker: the D-Bus round trip must not hold the main loop.
void show(const std::string& app_name, const Note& note) {
  static std::once_flag initialised;
  std::call_once(initialised, [&] { notify_init(app_name.c_str()); });
  NotifyNotification* n = notify_notification_new(note.title.c_str(), note.body.empty() ? nullptr : note.body.c_str(),
                                                  note.icon.empty() ? nullptr : note.icon.c_str());
  GError* error = nullptr;
  notify_notification_show(n, &error);
  g_clear_error(&error);
  g_object_unref(n);
}

void post(App& app, const nlohmann::json& options) {
  Note note = note_of(options.is_object() ? options : nlohmann::json::object());
  if (note.title.empty() && note.body.empty()) return;
  std::string app_name = app.config().identity.product_name;
  app.spawn_task([app_name, note] { contained(nullptr, [&] { show(app_name, note); }); });
}

// Answers that do not depend on the call: shown notifications are not tracked (the desktop's
// notification service owns them), channels and action types are mobile notions, and a
// desktop session always lets the application notify.
const std::map<std::string, std::string, std::less<>>& fixed_answers() {
  static const std::map<std::string, std::string, std::less<>> answers = {
      {"is_permission_granted", "true"},
      {"request_permission", "\"granted\""},
      {"permission_state", "\"granted\""},
      {"check_permissions", "{\"display\":\"granted\"}"},
      {"get_active", "[]"},
      {"get_pending", "[]"},
      {"list_channels", "[]"},
      {"cancel", "null"},
      {"remove_active", "null"},
      {"create_channel", "null"},
      {"delete_channel", "null"},
      {"register_action_types", "null"},
      {"register_listener", "null"},
  };
  return answers;
}

class NotificationPlugin : public Plugin {
 public:
  std::string name() const override { return "notification"; }

  bool handle(App& app, const std::string& command, Invocation& call) override {
    if (auto fixed = fixed_answers().find(command); fixed != fixed_answers().end()) {
      call.reply->resolve_json(fixed->second);
      return true;
    }
    if (command != "notify" && command != "show" && command != "batch") return false;
    const char* key = command == "batch" ? "notifications" : "options";
    auto options = args_of(call).any_json(key);
    if (!options) {
      answer(*call.reply, Result<void>(fail(options.error())));
    } else if (command != "batch") {
      post(app, *options);
      call.reply->resolve_json("null");
    } else if (!options->is_array()) {
      answer(*call.reply, Result<void>(fail("invalid argument `notifications` for command " + call.command +
                                            ": expected a list")));
    } else {
      for (const auto& one : *options) post(app, one);
      call.reply->resolve_json("null");
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_notification_plugin() { return std::make_unique<NotificationPlugin>(); }

}  // namespace webhost::plugins
