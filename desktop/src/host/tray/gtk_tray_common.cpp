/*
 * Supplies what both trays share, the menu and the icon's pixbuf, and the test that picks between
 * them. Each menu item carries its own copy of the handler and its id, so the menu keeps working
 * after the spec it was built from is gone.
 */
#include <gdk/gdkx.h>

#include <string>

#include "host/tray/gtk_tray.hpp"

namespace pollux::tray {
namespace {

struct MenuAction {
  std::function<void(const std::string&)> handler;
  std::string id;
};

void on_item_activate(GtkMenuItem*, gpointer data) {
  // A fault here is a programming error: noexcept turns it into the fatal-error report.
  [](MenuAction* action) noexcept { action->handler(action->id); }(static_cast<MenuAction*>(data));
}

void free_action(gpointer data, GClosure*) { delete static_cast<MenuAction*>(data); }

}  // namespace

GtkWidget* build_tray_menu(const TraySpec& spec) {
  GtkWidget* menu = gtk_menu_new();
  for (const auto& item : spec.menu) {
    GtkWidget* widget = gtk_menu_item_new_with_label(item.text.c_str());
    gtk_widget_set_name(widget, item.id.c_str());
    // The signal connection owns the MenuAction: GLib calls free_action once the connection goes
    // away, at the latest with the item, so nothing else may delete it.
    g_signal_connect_data(widget, "activate", G_CALLBACK(on_item_activate), new MenuAction{spec.on_menu, item.id},
                          free_action, GConnectFlags(0));
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
    gtk_widget_show(widget);
  }
  return menu;
}

GdkPixbuf* tray_pixbuf(const TraySpec& spec) {
  GBytes* bytes = g_bytes_new(spec.rgba.data(), spec.rgba.size());
  // Pixels are RGBA with 8 bits a channel, so a row takes width * 4 bytes, e.g. 128 for 32 pixels.
  // The pixbuf holds its own reference to the bytes.
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, spec.width, spec.height, spec.width * 4);
  g_bytes_unref(bytes);
  return pixbuf;
}

bool xembed_tray_present() {
  GdkDisplay* display = gdk_display_get_default();
  // The selection belongs to an X server, so without a display or on Wayland the answer is no.
  if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
  GdkScreen* screen = gdk_display_get_default_screen(display);
  std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(gdk_x11_screen_get_screen_number(screen));
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  return XGetSelectionOwner(xdisplay, XInternAtom(xdisplay, selection.c_str(), False)) != None;
}

}  // namespace pollux::tray
