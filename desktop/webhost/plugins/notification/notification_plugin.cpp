// "notification": desktop notifications through libnotify. Without a notification service
// the call still succeeds and nothing is shown.
#include <libnotify/notify.h>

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

class NotificationPlugin : public Plugin {
 public:
  std::string name() const override { return "notification"; }

  bool handle(App& app, const std::string& command, Invocation& call) override {
    if (command == "is_permission_granted") {
      call.reply->resolve_json("true");
    } else if (command == "request_permission") {
      call.reply->resolve_json("\"granted\"");
    } else if (command == "notify") {
      auto options = args_of(call).any_json("options");
      if (!options) {
        answer(*call.reply, Result<void>(fail(options.error())));
        return true;
      }
      Note note = note_of(options->is_object() ? *options : nlohmann::json::object());
      if (note.title.empty() && note.body.empty()) {
        call.reply->resolve_json("null");
        return true;
      }
      std::string app_name = app.config().identity.product_name;
      app.spawn_task([app_name, note] { contained(nullptr, [&] { show(app_name, note); }); });
      call.reply->resolve_json("null");
    } else {
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_notification_plugin() { return std::make_unique<NotificationPlugin>(); }

}  // namespace webhost::plugins
