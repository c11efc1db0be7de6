#pragma once
// The tray icon: a left click brings `main` back, its menu shows `main` or ends the run.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "webhost/app.hpp"
#include "webhost/result.hpp"

namespace pollux::tray {

enum class TrayEventKind { Click, DoubleClick, Enter, Move, Leave };
enum class MouseButton { Other, Left, Right, Middle };
enum class ButtonState { Unknown, Pressed, Released };

struct TrayIconEvent {
  TrayEventKind kind = TrayEventKind::Click;
  MouseButton button = MouseButton::Other;
  ButtonState state = ButtonState::Unknown;
};

struct TrayMenuItem {
  std::string id;
  std::string text;
};

// Everything a backend needs to show the icon; the handlers run on the main thread.
struct TraySpec {
  std::string id;
  std::vector<std::uint8_t> rgba;  // a copy of the default window icon
  int width = 0, height = 0;
  std::string tooltip;
  std::vector<TrayMenuItem> menu;
  std::function<void(const std::string& item_id)> on_menu;
  std::function<void(const TrayIconEvent&)> on_icon;
};

class TrayBackend {
 public:
  virtual ~TrayBackend() = default;
  // Shows the icon for the rest of the run; the right button's release opens the menu.
  virtual webhost::Result<void> show(const TraySpec& spec) = 0;
};

std::vector<TrayMenuItem> tray_menu_items();  // show, then quit

// Only the release of the left button shows the window; everything else is ignored.
bool shows_main_window(const TrayIconEvent& event);
// The menu opens when the right button is released, never on a left click.
bool opens_menu(const TrayIconEvent& event);

// Shows, restores and focuses `main`; nothing once it has been closed.
void show_main_window(webhost::App& app);
void on_tray_menu_event(webhost::App& app, std::string_view item_id);
void on_tray_icon_event(webhost::App& app, const TrayIconEvent& event);

// The tray of the application on `backend`. A configuration without a default window icon
// is a programming fault (std::logic_error).
webhost::Result<void> build_tray(webhost::App& app, TrayBackend& backend);
// The same on the platform's tray (XEmbed when a tray manager runs, else StatusNotifierItem),
// kept for the rest of the run.
webhost::Result<void> build_tray(webhost::App& app);

}  // namespace pollux::tray
