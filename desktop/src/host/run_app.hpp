#pragma once

namespace pollux::host {

// The desktop application from start-up to the end of its event loop; ends the process.
[[noreturn]] void run_app();

}  // namespace pollux::host
