#include <memory>

#include "host/tray/gtk_tray.hpp"

namespace pollux::tray {

webhost::Result<void> build_tray(webhost::App& app) {
  // The tray lives as long as the process; nothing else holds it.
  static std::unique_ptr<TrayBackend> tray;
  tray = xembed_tray_present() ? make_status_icon_tray() : make_indicator_tray();
  return build_tray(app, *tray);
}

}  // namespace pollux::tray
