#pragma once
// The Windows form of the PATH step: PowerShell edits the user's Path. The folder travels as
// an environment variable and is compared literally, so no folder name can change the script.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pollux::cli_install {

struct ProcessLaunch {
  std::string program;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> extra_env;
};

inline constexpr const char* kInstallDirVariable = "QM_INSTALL_DIR";

ProcessLaunch powershell_add_to_user_path(std::string_view folder);

}  // namespace pollux::cli_install

namespace pollux::cli_install {

// The command line that starts `launch` on Windows, each argument quoted so that the child's
// argument parser gives it back unchanged.
std::string windows_command_line(const ProcessLaunch& launch);

}  // namespace pollux::cli_install
