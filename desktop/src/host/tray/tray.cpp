/*
 * Holds the tray's behaviour apart from any toolkit. build_tray fills a TraySpec from the
 * configuration and gives it to the backend, whose clicks and menu choices come back through the
 * spec's two handlers and end in showing the main window or leaving the application.
 */
#include "host/tray/tray.hpp"

#include <stdexcept>

namespace pollux::tray {

// The ids are matched literally in on_tray_menu_event, so a new or renamed item needs a branch
// there; an unknown id does nothing.
std::vector<TrayMenuItem> tray_menu_items() { return {{"show", "显示主窗口"}, {"quit", "退出"}}; }

bool shows_main_window(const TrayIconEvent& event) {
  return event.kind == TrayEventKind::Click && event.button == MouseButton::Left &&
         event.state == ButtonState::Released;
}

bool opens_menu(const TrayIconEvent& event) {
  return event.kind == TrayEventKind::Click && event.button == MouseButton::Right &&
         event.state == ButtonState::Released;
}

void show_main_window(webhost::App& app) {
  if (!app.has_window("main")) return;
  // The framework's focus shows, un-minimises and raises; a refusal is ignored.
  app.focus_window("main");
}

void on_tray_menu_event(webhost::App& app, std::string_view item_id) {
  if (item_id == "show") show_main_window(app);
  else if (item_id == "quit") app.exit(0);
}

void on_tray_icon_event(webhost::App& app, const TrayIconEvent& event) {
  if (shows_main_window(event)) show_main_window(app);
}

webhost::Result<void> build_tray(webhost::App& app, TrayBackend& backend) {
  const webhost::Icon& icon = app.config().default_icon;
  // Four bytes a pixel: a 32 by 32 icon must hold exactly 4096. The sides are tested for being
  // positive before the casts, which widen them so that the product is not computed in int.
  if (icon.rgba.empty() || icon.width <= 0 || icon.height <= 0 ||
      icon.rgba.size() != static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height) * 4)
    throw std::logic_error("the configuration has no default window icon");
  TraySpec spec;
  spec.id = "main-tray";
  spec.rgba.assign(icon.rgba.begin(), icon.rgba.end());
  spec.width = icon.width;
  spec.height = icon.height;
  spec.tooltip = "Pilot Deck";
  spec.menu = tray_menu_items();
  // Both handlers keep a reference to app, so it must outlive the backend that stores them.
  spec.on_menu = [&app](const std::string& id) { on_tray_menu_event(app, id); };
  spec.on_icon = [&app](const TrayIconEvent& event) { on_tray_icon_event(app, event); };
  return backend.show(spec);
}

}  // namespace pollux::tray
