#include "host/setup_desktop.hpp"

#include "host/crash_log.hpp"
#include "host/fatal_error.hpp"

namespace pollux::host {

webhost::Result<void> setup_desktop(webhost::App& app) {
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
