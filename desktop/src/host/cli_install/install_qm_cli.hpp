#pragma once
// `install_qm_cli`: copies the bundled developer tool into the per-user program folder and
// puts that folder on the search path of new terminals.
#include <filesystem>
#include <string>

#include "core/user_dirs/user_dirs.hpp"
#include "webhost/result.hpp"

namespace pollux::cli_install {

struct CliInstallResult {
  std::string path;
  std::string dir;
  bool on_path = false;
  std::string hint;
};

struct InstallContext {
  std::filesystem::path resource_dir;  // the folder of the program file; empty when unknown
  UserEnv env;
  std::string path_env;  // the process's PATH
};

// ${XDG_DATA_HOME:-$HOME/.local/share}/Quillmar/bin; "Quillmar/bin" (relative) without either.
std::filesystem::path install_dir(const UserEnv& env);

webhost::Result<CliInstallResult> install_qm_cli(const InstallContext& context);

}  // namespace pollux::cli_install
