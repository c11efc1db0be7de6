/*
 * Answers page commands about a window's web view: the list of views, position, size and the
 * inspector toggle. Except for the list, a command first resolves its window by label and is
 * rejected if there is none. GTK measures in logical pixels, so results are multiplied by the
 * widget's scale factor.
 */
#include "gtk/webview_plugin.hpp"

#include <nlohmann/json.hpp>

#include "core/command_router.hpp"
#include "gtk/gtk_app.hpp"

namespace webhost::gtk {
namespace {

using nlohmann::json;

// A window has one web view, labelled like the window.
json all_webviews(const GtkApp& app) {
  json list = json::array();
  for (const auto& label : app.labels()) list.push_back({{"windowLabel", label}, {"label", label}});
  return list;
}

json position(WebWindow& w) {
  int x = 0, y = 0;
  // Maps the view's own origin into window coordinates. An offset of 0, 30 at scale 2 is reported
  // as 0, 60.
  gtk_widget_translate_coordinates(GTK_WIDGET(w.view), GTK_WIDGET(w.window), 0, 0, &x, &y);
  int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w.view));
  return {{"x", x * scale}, {"y", y * scale}};
}

json size(WebWindow& w) {
  GtkAllocation alloc;
  gtk_widget_get_allocation(GTK_WIDGET(w.view), &alloc);
  int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w.view));
  return {{"width", alloc.width * scale}, {"height", alloc.height * scale}};
}

void toggle_inspector(WebWindow& w) {
  WebKitSettings* settings = webkit_web_view_get_settings(w.view);
  // WebKit offers the inspector only with developer extras on, so they are enabled first and stay
  // on afterwards.
  webkit_settings_set_enable_developer_extras(settings, TRUE);
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(w.view);
  // The inspector has a view of its own only while it is loaded, which makes this the test for
  // whether it is open.
  if (webkit_web_inspector_get_web_view(inspector)) webkit_web_inspector_close(inspector);
  else webkit_web_inspector_show(inspector);
}

// Falls back to the calling window when the payload is not a JSON object or its label is missing
// or not a string.
std::string label_of(const Invocation& call) {
  const auto* text = std::get_if<std::string>(&call.payload);
  json args = text ? json::parse(*text, nullptr, false) : json();
  auto label = args.is_object() ? args.find("label") : args.end();
  return args.is_object() && label != args.end() && label->is_string() ? label->get<std::string>()
                                                                        : call.window_label;
}

}  // namespace

bool WebviewPlugin::handle(App&, const std::string& command, Invocation& call) {
  if (command == "get_all_webviews") {
    call.reply->resolve_json(all_webviews(app_).dump());
    return true;
  }
  if (command != "webview_position" && command != "webview_size" && command != "internal_toggle_devtools") return false;
  WebWindow* w = app_.window(label_of(call));
  if (!w) {
    call.reply->reject_json(core::json_string("webview not found"));
    return true;
  }
  if (command == "webview_position") {
    call.reply->resolve_json(position(*w).dump());
  } else if (command == "webview_size") {
    call.reply->resolve_json(size(*w).dump());
  } else {
    toggle_inspector(*w);
    call.reply->resolve_json("null");
  }
  return true;
}

}  // namespace webhost::gtk
