#pragma once
#include <functional>

#include "webhost/app.hpp"
#include "webhost/result.hpp"

namespace pollux::host {

// The main window's look (and, later, the tray): `main` loses its decorations so the page
// draws its own title bar.
webhost::Result<void> setup_desktop(webhost::App& app);

// The framework's setup hook: runs `setup` and records its failure as one crash-log line;
// the application always goes on.
std::function<void(webhost::App&)> make_setup_hook(
    std::function<webhost::Result<void>(webhost::App&)> setup);

}  // namespace pollux::host
