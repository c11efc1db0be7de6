#pragma once
// The platform trays: GtkStatusIcon (XEmbed, sees every click) and StatusNotifierItem through
// libayatana-appindicator (menu only: such hosts keep clicks to themselves).
#include <gtk/gtk.h>

#include <memory>

#include "host/tray/tray.hpp"

namespace pollux::tray {

std::unique_ptr<TrayBackend> make_status_icon_tray();
std::unique_ptr<TrayBackend> make_indicator_tray();

// True when an XEmbed tray manager owns the tray selection of the default screen.
bool xembed_tray_present();

// The tray menu; choosing an item calls `spec.on_menu` with its id. Floating reference.
GtkWidget* build_tray_menu(const TraySpec& spec);
// A pixbuf holding a copy of the icon's pixels.
GdkPixbuf* tray_pixbuf(const TraySpec& spec);

}  // namespace pollux::tray
