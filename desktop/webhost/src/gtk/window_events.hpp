#pragma once
#include "gtk/gtk_app.hpp"

namespace webhost::gtk {

// Page commits, resizes, the last button press (for dragging) and, when enabled, file drops.
void track_window_events(GtkApp& app, WebWindow& window);

}  // namespace webhost::gtk
