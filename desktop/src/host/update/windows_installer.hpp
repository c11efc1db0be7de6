#pragma once
// Command lines for starting a Windows installer after an update was verified. Pure text
// work, kept portable so it is tested here.
#include <optional>
#include <string>
#include <vector>

#include "host/update/settings.hpp"

namespace pollux::update {

struct InstallerCommand {
  std::string program;
  std::string arguments;  // one text, arguments separated by single spaces
};

// The usual Windows command-line quoting of one argument.
std::string quote_windows_argument(const std::string& argument);

// One application argument as it may stand inside an MSI property value.
std::string escape_msi_argument(const std::string& argument);

// NSIS: mode arguments, "/UPDATE", "/ARGS", the quoted application arguments, the extra
// installer arguments.
InstallerCommand nsis_command(const std::string& installer, InstallMode mode,
                              const std::vector<std::string>& app_args,
                              const std::vector<std::string>& installer_args);

// MSI through msiexec.exe (in %SYSTEMROOT%\System32 when SYSTEMROOT is set).
InstallerCommand msi_command(const std::string& package, InstallMode mode,
                             const std::vector<std::string>& app_args,
                             const std::vector<std::string>& installer_args,
                             const std::optional<std::string>& system_root);

}  // namespace pollux::update
