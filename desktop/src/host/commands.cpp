#include "host/commands.hpp"

#include "host/app_info.hpp"

namespace pollux::host {

using core::command;
using core::Runs;
namespace arg = core::arg;

// To add a command, give its row a body: `command(function, sources...)` with the argument
// sources in reading order, for example
//   {"local_read", Runs::Main, command(local_read, arg::Text{"root"}, arg::Text{"path"})},
// where `local_read(std::string root, std::string path)` returns a webhost::Result<Bytes>.
// Supplied values: arg::AppHandle{} (webhost::App&), arg::CallingWindow{} (core::CallerWindow),
// arg::State<T>{} (T&), arg::ReplyHandle{} (for a body that answers later and returns
// core::Deferred). A row without a body is not claimed, so the framework answers
// "Command {} not found".
std::vector<core::CommandSpec> own_commands() {
  return {
      {"save_as", Runs::Task, {}},
      {"app_info", Runs::Main, command(app_info)},
      {"import_ics", Runs::Main, {}},
      {"local_scan", Runs::Main, {}},
      {"local_read", Runs::Main, {}},
      {"local_write", Runs::Main, {}},
      {"local_mkdir", Runs::Main, {}},
      {"local_delete", Runs::Main, {}},
      {"check_update", Runs::Task, {}},
      {"save_download", Runs::Main, {}},
      {"install_update", Runs::Task, {}},
      {"install_qm_cli", Runs::Main, {}},
      {"pick_directory", Runs::Task, {}},
      {"open_topic_window", Runs::Task, {}},
      {"open_external_url", Runs::Main, {}},
      {"read_dropped_file", Runs::Main, {}},
      {"open_browser_window", Runs::Task, {}},
      {"discover_lan_devices", Runs::Main, {}},
      {"open_app_webview", Runs::Task, {}},
      {"request_app_link", Runs::Task, {}},
      {"query_app_link_request", Runs::Main, {}},
      {"complete_app_link_request", Runs::Main, {}},
      {"prepare_ops_support_localhost_proxy", Runs::Main, {}},
      {"release_ops_support_localhost_proxy", Runs::Main, {}},
  };
}

webhost::CommandHandler invoke_handler() { return core::Dispatcher(own_commands()); }

}  // namespace pollux::host
