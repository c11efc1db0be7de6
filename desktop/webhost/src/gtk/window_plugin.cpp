/*
 * Answers page commands about a window and the monitors around it. handle() looks the name up in
 * two tables, queries() for reading and actions() for acting, and treats close, get_all_windows
 * and monitor_from_point itself; other names are left unclaimed. The target is the window named by
 * the "label" argument, or else the calling one. GTK works in logical pixels, so geometry is
 * multiplied by a scale factor on its way out, and the point given to monitor_from_point is
 * divided by it on its way in.
 */
#include "gtk/window_plugin.hpp"

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "core/command_router.hpp"
#include "gtk/gtk_app.hpp"

namespace webhost::gtk {
namespace {

using nlohmann::json;

int scale_of(WebWindow& w) { return gtk_widget_get_scale_factor(GTK_WIDGET(w.window)); }

json point(int x, int y) { return {{"x", x}, {"y", y}}; }
json size(int width, int height) { return {{"width", width}, {"height", height}}; }

// A monitor in physical pixels, as pages describe monitors.
json monitor_json(GdkMonitor* monitor) {
  // Callers pass on whatever GDK found, so no monitor becomes JSON null.
  if (!monitor) return nullptr;
  // The monitor's own scale is used, not the window's. One of 1920 by 1080 logical pixels at scale
  // 2 is reported as 3840 by 2160.
  int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle area, work;
  gdk_monitor_get_geometry(monitor, &area);
  gdk_monitor_get_workarea(monitor, &work);
  const char* model = gdk_monitor_get_model(monitor);
  // The model may be null, and a JSON string cannot be built from a null pointer.
  return {{"name", model ? json(model) : json(nullptr)},
          {"size", size(area.width * scale, area.height * scale)},
          {"position", point(area.x * scale, area.y * scale)},
          {"workArea", {{"position", point(work.x * scale, work.y * scale)},
                        {"size", size(work.width * scale, work.height * scale)}}},
          {"scaleFactor", scale}};
}

GdkDisplay* display_of(WebWindow& w) { return gtk_widget_get_display(GTK_WIDGET(w.window)); }

GdkWindowState state_of(WebWindow& w) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window));
  // A window not yet realized has no GdkWindow; zero then makes has_state() answer false for
  // whichever flag is asked.
  return gdk ? gdk_window_get_state(gdk) : static_cast<GdkWindowState>(0);
}

bool has_state(WebWindow& w, GdkWindowState flag) { return (state_of(w) & flag) != 0; }

void toggle_maximize(GtkWindow* window) {
  if (gtk_window_is_maximized(window)) gtk_window_unmaximize(window);
  else gtk_window_maximize(window);
}

void start_dragging(WebWindow& w) {
  // GTK needs the press that starts the move; the page calls us from its mousedown handler.
  if (!w.last_press) return;
  // Button, root position and time are those of the recorded press, because GDK ties the move to
  // that event and not to the moment the page calls.
  GdkEventButton* press = &w.last_press->button;
  gtk_window_begin_move_drag(w.window, static_cast<gint>(press->button), static_cast<gint>(press->x_root),
                             static_cast<gint>(press->y_root), press->time);
}

json inner_position(WebWindow& w) {
  int x = 0, y = 0;
  // Before the window is realized the origin stays 0, 0.
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window))) gdk_window_get_origin(gdk, &x, &y);
  return point(x * scale_of(w), y * scale_of(w));
}

GdkRectangle frame_of(WebWindow& w) {
  // Zeroed first, so an unrealized window reports an outer position of 0, 0 and an outer size of 0
  // by 0. Once realized, the extents include the window manager's frame, unlike the inner values.
  GdkRectangle frame{};
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window))) gdk_window_get_frame_extents(gdk, &frame);
  return frame;
}

json inner_size(WebWindow& w) {
  GtkAllocation alloc;
  gtk_widget_get_allocation(GTK_WIDGET(w.window), &alloc);
  return size(alloc.width * scale_of(w), alloc.height * scale_of(w));
}

json cursor_position(WebWindow& w) {
  GdkSeat* seat = gdk_display_get_default_seat(display_of(w));
  // A display without a seat or pointer answers 0, 0 rather than an error.
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  int x = 0, y = 0;
  if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
  return point(x * scale_of(w), y * scale_of(w));
}

json all_monitors(WebWindow& w) {
  json list = json::array();
  GdkDisplay* display = display_of(w);
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) list.push_back(monitor_json(gdk_display_get_monitor(display, i)));
  return list;
}

json primary_monitor(WebWindow& w) {
  GdkDisplay* display = display_of(w);
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  // Some displays name no primary monitor; the first one stands in, and with no monitors at all
  // the answer is null.
  return monitor_json(primary ? primary : gdk_display_get_monitor(display, 0));
}

json current_monitor(WebWindow& w) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window));
  // The lookup needs a GdkWindow, so the answer is null until the window is realized.
  return gdk ? monitor_json(gdk_display_get_monitor_at_window(display_of(w), gdk)) : json(nullptr);
}

// Physical coordinates of the call's "x" and "y"; nothing when either is missing.
std::optional<std::pair<double, double>> point_arg(const json& args) {
  auto x = args.find("x"), y = args.find("y");
  // Numbers written as strings are not accepted, while fractions are, since pages may compute
  // physical positions that are not whole.
  if (x == args.end() || y == args.end() || !x->is_number() || !y->is_number()) return std::nullopt;
  return std::pair{x->get<double>(), y->get<double>()};
}

// GTK answers gboolean (an int); pages expect true or false.
json flag(bool value) { return value; }

std::string theme() {
  GtkSettings* settings = gtk_settings_get_default();
  gboolean prefer_dark = FALSE;
  gchar* name = nullptr;
  // g_object_get hands over a copy of the theme name, which is why it is freed below.
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &name, nullptr);
  // Either the dark preference or the theme's name is enough: "Adwaita-dark" counts as dark even
  // with the preference off, and plain "Adwaita" as light unless it is on.
  bool dark = prefer_dark || (name && g_str_has_suffix(name, "-dark")) || (name && g_str_has_suffix(name, ":dark"));
  g_free(name);
  return dark ? "dark" : "light";
}

using Query = std::function<json(WebWindow&)>;

// Answers that only read the window.
const std::map<std::string, Query, std::less<>>& queries() {
  // Built on first use and returned by reference, so iterators that handle() gets from separate
  // calls belong to the same map and can be compared with its end().
  static const std::map<std::string, Query, std::less<>> table = {
      // Mobile-only notions: a desktop window has neither.
      {"activity_name", [](WebWindow&) { return json(nullptr); }},
      {"scene_identifier", [](WebWindow&) { return json(nullptr); }},
      {"available_monitors", all_monitors},
      {"current_monitor", current_monitor},
      {"primary_monitor", primary_monitor},
      {"cursor_position", cursor_position},
      {"inner_position", inner_position},
      {"outer_position", [](WebWindow& w) { auto f = frame_of(w); return point(f.x * scale_of(w), f.y * scale_of(w)); }},
      {"inner_size", inner_size},
      {"outer_size", [](WebWindow& w) { auto f = frame_of(w); return size(f.width * scale_of(w), f.height * scale_of(w)); }},
      {"is_always_on_top", [](WebWindow& w) { return flag(has_state(w, GDK_WINDOW_STATE_ABOVE)); }},
      {"is_closable", [](WebWindow& w) { return flag(gtk_window_get_deletable(w.window)); }},
      {"is_decorated", [](WebWindow& w) { return flag(gtk_window_get_decorated(w.window)); }},
      {"is_enabled", [](WebWindow& w) { return flag(gtk_widget_get_sensitive(GTK_WIDGET(w.window))); }},
      {"is_focused", [](WebWindow& w) { return flag(gtk_window_is_active(w.window)); }},
      {"is_fullscreen", [](WebWindow& w) { return flag(has_state(w, GDK_WINDOW_STATE_FULLSCREEN)); }},
      {"is_maximizable", [](WebWindow& w) { return flag(w.maximizable && gtk_window_get_resizable(w.window)); }},
      {"is_maximized", [](WebWindow& w) { return flag(gtk_window_is_maximized(w.window)); }},
      {"is_minimizable", [](WebWindow& w) { return flag(w.minimizable); }},
      {"is_minimized", [](WebWindow& w) { return flag(has_state(w, GDK_WINDOW_STATE_ICONIFIED)); }},
      {"is_resizable", [](WebWindow& w) { return flag(gtk_window_get_resizable(w.window)); }},
      {"is_visible", [](WebWindow& w) { return flag(gtk_widget_get_visible(GTK_WIDGET(w.window))); }},
      {"scale_factor", [](WebWindow& w) { return json(scale_of(w)); }},
      {"theme", [](WebWindow&) { return json(theme()); }},
      {"title", [](WebWindow& w) {
         const char* title = gtk_window_get_title(w.window);
         // An unset title is null in GTK and is answered as an empty string.
         return json(title ? title : "");
       }},
  };
  return table;
}

// Answers that act on the window.
const std::map<std::string, std::function<void(WebWindow&)>, std::less<>>& actions() {
  // Both maximize names run the same toggle, which goes by the window's present state.
  static const std::map<std::string, std::function<void(WebWindow&)>, std::less<>> table = {
      {"minimize", [](WebWindow& w) { gtk_window_iconify(w.window); }},
      {"toggle_maximize", [](WebWindow& w) { toggle_maximize(w.window); }},
      {"internal_toggle_maximize", [](WebWindow& w) { toggle_maximize(w.window); }},
      {"start_dragging", start_dragging},
  };
  return table;
}

// Text that does not parse, a payload that is not text and JSON other than an object all become an
// empty object, so commands without arguments still work on the calling window.
json parse_args(const Invocation& call) {
  const auto* text = std::get_if<std::string>(&call.payload);
  json args = text ? json::parse(*text, nullptr, false) : json();
  return args.is_object() ? args : json::object();
}

}  // namespace

WebWindow* WindowPlugin::target(const Invocation& call, const json& args) {
  auto label = args.find("label");
  // A label of the wrong type is ignored in favour of the calling window, but a string that names
  // no window gives null and does not fall back.
  return app_.window(label != args.end() && label->is_string() ? label->get<std::string>() : call.window_label);
}

bool WindowPlugin::handle(App&, const std::string& command, Invocation& call) {
  auto query = queries().find(command);
  auto action = actions().find(command);
  bool other = command == "close" || command == "get_all_windows" || command == "monitor_from_point";
  // Decided before any reply is made: returning false means the call is still unanswered.
  if (query == queries().end() && action == actions().end() && !other) return false;
  json args = parse_args(call);
  // Handled before the target lookup, since the list does not depend on any one window and should
  // not fail over a label.
  if (command == "get_all_windows") {
    json labels = json::array();
    for (const auto& label : app_.labels()) labels.push_back(label);
    call.reply->resolve_json(labels.dump());
    return true;
  }
  WebWindow* w = target(call, args);
  if (!w) {
    call.reply->reject_json(core::json_string("window not found"));
    return true;
  }
  if (query != queries().end()) {
    // Titles and monitor names can hold invalid UTF-8, on which a plain dump() throws; here such
    // bytes become replacement characters.
    call.reply->resolve_json(query->second(*w).dump(-1, ' ', false, json::error_handler_t::replace));
  } else if (action != actions().end()) {
    action->second(*w);
    // Confirms only that the request was made; the window manager may carry it out later.
    call.reply->resolve_json("null");
  } else if (command == "monitor_from_point") {
    auto at = point_arg(args);
    if (!at) {
      call.reply->reject_json(core::json_string("invalid args `x` and `y` for command `" + call.command + "`"));
      return true;
    }
    int scale = scale_of(*w);
    // The target window's scale turns the physical point into a logical one: at scale 2, x 3001
    // becomes 1500, with the fraction cut off. For a point outside the monitors GDK picks one
    // close by.
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display_of(*w), static_cast<int>(at->first / scale),
                                                           static_cast<int>(at->second / scale));
    call.reply->resolve_json(monitor_json(monitor).dump());
  } else {
    // Answer first: closing destroys the view the answer would go to.
    call.reply->resolve_json("null");
    // Acts like the title bar's close button, so a delete-event handler can still keep the window
    // open.
    gtk_window_close(w->window);
  }
  return true;
}

}  // namespace webhost::gtk
