#pragma once
// The real operating-system side of an installation.
#include "host/update/install.hpp"
#include "webhost/app.hpp"

namespace pollux::update {

// Temporary folder of the system, detached program start, the desktop's default application
// for files, and the application's own exit.
InstallPlatform system_install_platform(webhost::App& app);

// Starts `program` with `arguments` in a session of its own, without waiting for it.
webhost::Result<void> start_program_detached(const std::filesystem::path& program,
                                             const std::vector<std::string>& arguments);

}  // namespace pollux::update
