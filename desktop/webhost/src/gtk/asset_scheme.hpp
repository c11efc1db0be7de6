#pragma once
#include <webkit2/webkit2.h>

namespace webhost::gtk {

class GtkApp;

inline constexpr const char* kScheme = "pollux";

// Registers the app's own scheme on `context`, secure and local, served from the asset table.
void register_asset_scheme(WebKitWebContext* context, GtkApp& app);

}  // namespace webhost::gtk
