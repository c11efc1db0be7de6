#pragma once
// The host's file, calendar, developer-tool and window commands bound to the real platform:
// native dialogs, the default-program opener, the process environment and standard error.
// Each has the form the command table expects.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/reply_json.hpp"
#include "host/cli_install/install_qm_cli.hpp"
#include "webhost/app.hpp"
#include "webhost/result.hpp"

namespace pollux::cli_install {
POLLUX_JSON_RECORD(CliInstallResult, path, dir, on_path, hint)
}  // namespace pollux::cli_install

namespace pollux::host {

using Bytes = std::vector<std::uint8_t>;

// Tasks (worker threads): the dialogs run on the main thread meanwhile.
webhost::Result<std::optional<std::string>> save_as_command(webhost::App& app, std::string name, Bytes data);
std::optional<std::string> pick_directory_command(webhost::App& app);

// The file lane (a worker thread, one call at a time).
webhost::Result<std::string> save_download_command(std::string name, Bytes data);
webhost::Result<std::string> import_ics_command(std::string data_b64, std::string filename);

// Main thread.
webhost::Result<cli_install::CliInstallResult> install_qm_cli_command(webhost::App& app);
webhost::Result<void> open_external_url_command(std::string url);

}  // namespace pollux::host
