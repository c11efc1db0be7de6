#pragma once
#include <functional>

#include "webhost/app.hpp"
#include "webhost/result.hpp"

namespace pollux::host {

// The tray, then the main window's look: `main` loses its decorations so the page draws its
// own title bar.
webhost::Result<void> setup_desktop(webhost::App& app);

// The same with the tray built by `build_tray`; its failure is returned before `main` changes.
using BuildTray = std::function<webhost::Result<void>(webhost::App&)>;
webhost::Result<void> setup_desktop_with_tray(webhost::App& app, const BuildTray& build_tray);

// The framework's setup hook: runs `setup` and records its failure as one crash-log line;
// the application always goes on.
std::function<void(webhost::App&)> make_setup_hook(
    std::function<webhost::Result<void>(webhost::App&)> setup);

}  // namespace pollux::host
