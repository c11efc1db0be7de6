#pragma once
// The real operating-system side of an installation.
#include "host/update/install.hpp"
#include "webhost/app.hpp"

namespace pollux::update {

// Temporary folder of the system, detached program start, the desktop's default application
// for files, and the application's own exit.
InstallPlatform system_install_platform(webhost::App& app);

}  // namespace pollux::update
