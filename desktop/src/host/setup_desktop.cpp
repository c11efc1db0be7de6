#include "host/setup_desktop.hpp"

#include "host/crash_log.hpp"
#include "host/fatal_error.hpp"
#include "host/tray/tray.hpp"

namespace pollux::host {

webhost::Result<void> setup_desktop(webhost::App& app) {
  return setup_desktop_with_tray(app, [](webhost::App& a) { return tray::build_tray(a); });
}

webhost::Result<void> setup_desktop_with_tray(webhost::App& app, const BuildTray& build_tray) {
  // Without a tray `main` keeps its decorations: the later step is never reached.
  if (auto tray = build_tray(app); !tray) return tray;
  // A missing `main` is skipped and a refused request ignored: neither stops start-up.
  if (app.has_window("main")) app.set_decorations("main", false);
  return {};
}

std::function<void(webhost::App&)> make_setup_hook(
    std::function<webhost::Result<void>(webhost::App&)> setup) {
  return [setup = std::move(setup)](webhost::App& app) {
    run_contained([&] {
      const auto done = setup(app);
      if (!done) append_crash_log("setup_desktop 失败(非致命,继续运行): " + done.error());
    });
  };
}

}  // namespace pollux::host
