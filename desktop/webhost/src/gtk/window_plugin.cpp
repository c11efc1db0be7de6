#include "gtk/window_plugin.hpp"

#include <algorithm>

#include "core/command_router.hpp"
#include "gtk/gtk_app.hpp"

namespace webhost::gtk {
namespace {

bool is_maximized(GtkWindow* window) { return gtk_window_is_maximized(window); }

void toggle_maximize(GtkWindow* window) {
  if (is_maximized(window)) gtk_window_unmaximize(window);
  else gtk_window_maximize(window);
}

void start_dragging(WebWindow& w) {
  // GTK needs the press that starts the move; the page calls us from its mousedown handler.
  if (!w.last_press) return;
  GdkEventButton* press = &w.last_press->button;
  gtk_window_begin_move_drag(w.window, static_cast<gint>(press->button), static_cast<gint>(press->x_root),
                             static_cast<gint>(press->y_root), press->time);
}

}  // namespace

bool WindowPlugin::handle(App&, const std::string& command, Invocation& call) {
  static const char* const kCommands[] = {"minimize", "toggle_maximize", "internal_toggle_maximize",
                                          "close", "is_maximized", "start_dragging"};
  if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands)) return false;
  WebWindow* w = app_.window(call.window_label);
  if (!w) {
    call.reply->reject_json(core::json_string("window not found"));
    return true;
  }
  std::string result = "null";
  if (command == "minimize") gtk_window_iconify(w->window);
  else if (command == "toggle_maximize" || command == "internal_toggle_maximize") toggle_maximize(w->window);
  else if (command == "is_maximized") result = is_maximized(w->window) ? "true" : "false";
  else if (command == "start_dragging") start_dragging(*w);
  else if (command == "close") {
    // Answer first: closing destroys the view the answer would go to.
    call.reply->resolve_json(result);
    gtk_window_close(w->window);
    return true;
  }
  call.reply->resolve_json(result);
  return true;
}

}  // namespace webhost::gtk
