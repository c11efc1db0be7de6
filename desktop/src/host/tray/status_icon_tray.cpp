/*
 * Shows the tray as a GtkStatusIcon and turns its raw button events into TrayIconEvents. Presses
 * and releases both go through on_button to deliver, which opens the menu if the event calls for
 * it and then reports the event to the spec's on_icon.
 */
#include "host/tray/gtk_tray.hpp"

namespace pollux::tray {
namespace {

G_GNUC_BEGIN_IGNORE_DEPRECATIONS  // GtkStatusIcon is the one GTK 3 tray that reports clicks

MouseButton button_of(guint button) {
  switch (button) {
    case 1: return MouseButton::Left;
    case 2: return MouseButton::Middle;
    case 3: return MouseButton::Right;
    default: return MouseButton::Other;
  }
}

class StatusIconTray : public TrayBackend {
 public:
  ~StatusIconTray() override {
    if (icon_) g_object_unref(icon_);
    if (menu_) g_object_unref(menu_);
  }

  webhost::Result<void> show(const TraySpec& spec) override {
    spec_ = spec;
    GdkPixbuf* pixbuf = tray_pixbuf(spec_);
    if (!pixbuf) return webhost::fail("cannot make the tray icon's image");
    icon_ = gtk_status_icon_new_from_pixbuf(pixbuf);
    g_object_unref(pixbuf);
    // The menu has no parent to own it, so its floating reference is sunk here and released in the
    // destructor.
    menu_ = GTK_MENU(g_object_ref_sink(build_tray_menu(spec_)));
    gtk_status_icon_set_name(icon_, spec_.id.c_str());
    gtk_status_icon_set_title(icon_, spec_.tooltip.c_str());
    gtk_status_icon_set_tooltip_text(icon_, spec_.tooltip.c_str());
    // The handlers receive a bare pointer to this object, which must therefore stay alive and in
    // place for as long as the icon can send signals.
    g_signal_connect(icon_, "button-press-event", G_CALLBACK(on_button), this);
    g_signal_connect(icon_, "button-release-event", G_CALLBACK(on_button), this);
    gtk_status_icon_set_visible(icon_, TRUE);
    return {};
  }

 private:
  static gboolean on_button(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
    // An exception must not unwind through GTK's C frames; noexcept ends the program at this point
    // instead.
    [](StatusIconTray* self, GdkEventButton* e) noexcept { self->deliver(e); }(static_cast<StatusIconTray*>(data),
                                                                              event);
    // TRUE marks the event as handled, so GTK does not go on to emit its own activate or
    // popup-menu signal.
    return TRUE;
  }

  void deliver(GdkEventButton* event) {
    TrayIconEvent tray_event;
    tray_event.button = button_of(event->button);
    switch (event->type) {
      case GDK_BUTTON_PRESS: tray_event.state = ButtonState::Pressed; break;
      case GDK_BUTTON_RELEASE: tray_event.state = ButtonState::Released; break;
      // The state stays Unknown here. The single presses and releases that make up a double click
      // still arrive as separate Click events.
      default: tray_event.kind = TrayEventKind::DoubleClick; break;  // 2- and 3-button presses
    }
    // Releasing button 3 gives Click, Right, Released, which opens the menu; on_icon is told as
    // well and has to ignore what it does not want.
    if (opens_menu(tray_event)) gtk_menu_popup_at_pointer(menu_, reinterpret_cast<GdkEvent*>(event));
    spec_.on_icon(tray_event);
  }

  TraySpec spec_;
  GtkStatusIcon* icon_ = nullptr;
  GtkMenu* menu_ = nullptr;
};

G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace

std::unique_ptr<TrayBackend> make_status_icon_tray() { return std::make_unique<StatusIconTray>(); }

}  // namespace pollux::tray
