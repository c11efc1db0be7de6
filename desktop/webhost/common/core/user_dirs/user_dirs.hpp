#pragma once
// The user's special folders as the XDG user-dirs file names them (Downloads, Desktop, ...).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pollux {

struct UserEnv {
  std::string home;         // $HOME; empty when unknown
  std::string config_home;  // $XDG_CONFIG_HOME; empty when unset
  std::string data_home;    // $XDG_DATA_HOME; empty when unset

  static UserEnv from_process();
};

// The value that `user-dirs.dirs` text gives for `key` ("XDG_DOWNLOAD_DIR"), with "$HOME"
// expanded; none when the key is absent or its value is neither "$HOME..." nor absolute.
std::optional<std::filesystem::path> user_dir_from_text(std::string_view dirs_text, std::string_view key,
                                                        const std::filesystem::path& home);

// The folder for `key`, read from ${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs, else
// $HOME/`fallback_name`; none when the home folder is unknown.
std::optional<std::filesystem::path> user_dir(const UserEnv& env, std::string_view key,
                                              std::string_view fallback_name);

}  // namespace pollux
