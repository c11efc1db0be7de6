#pragma once
#include <webkit2/webkit2.h>

#include "gtk/gtk_app.hpp"

namespace webhost::gtk {

// Connects the window's message handler (isolated world only) to the command router.
void connect_command_bridge(GtkApp& app, WebWindow& window);

}  // namespace webhost::gtk
