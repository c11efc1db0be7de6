#include "host/commands.hpp"

#include "bridge/app_window/app_window.hpp"
#include "bridge/applink/command_rows.hpp"
#include "host/app_info.hpp"
#include "host/lan/discover.hpp"
#include "host/local_files/local_files.hpp"
#include "host/services/desktop_commands.hpp"
#include "host/update/commands.hpp"
#include "host/user_files/read_dropped_file.hpp"
#include "host/windows/window_commands.hpp"
#include "localhost_app_proxy/ops_support_state.hpp"

namespace pollux::host {

using core::command;
using core::Runs;
namespace arg = core::arg;
using Broker = applink::AppLinkBrokerState;
using ProxySlot = ops_proxy::OpsSupportProxyState;

// To add a command, give its row a body: `command(function, sources...)` with the argument
// sources in reading order, for example
//   {"local_read", Runs::FileLane, command(local_read, arg::Text{"root"}, arg::Text{"path"})},
// where `local_read(std::string root, std::string path)` returns a webhost::Result<Bytes>.
// Supplied values: arg::AppHandle{} (webhost::App&), arg::CallingWindow{} (core::CallerWindow),
// arg::State<T>{} (T&), arg::ReplyHandle{} (for a body that answers later and returns
// core::Deferred). A row without a body is not claimed, so the framework answers
// "Command {} not found". Commands that block on the disk run on the file lane: every window
// stays responsive meanwhile, and they still take effect in the order they were called.
std::vector<core::CommandSpec> own_commands() {
  return {
      {"save_as", Runs::Task,
       command(save_as_command, arg::AppHandle{}, arg::Text{"name"}, arg::Bytes{"data"})},
      {"app_info", Runs::Main, command(app_info)},
      {"import_ics", Runs::FileLane,
       command(import_ics_command, arg::Text{"dataB64"}, arg::Text{"filename"})},
      {"local_scan", Runs::FileLane, command(local_files::local_scan, arg::Text{"root"})},
      {"local_read", Runs::FileLane, command(local_files::local_read, arg::Text{"root"}, arg::Text{"path"})},
      {"local_write", Runs::FileLane,
       command(local_files::local_write, arg::Text{"root"}, arg::Text{"path"}, arg::Bytes{"data"})},
      {"local_mkdir", Runs::FileLane, command(local_files::local_mkdir, arg::Text{"root"}, arg::Text{"path"})},
      {"local_delete", Runs::FileLane, command(local_files::local_delete, arg::Text{"root"}, arg::Text{"path"})},
      {"check_update", Runs::Task,
       command(update::check_update, arg::OptionalText{"installId"}, arg::OptionalText{"accountId"},
               arg::OptionalText{"channel"}, arg::AppHandle{})},
      {"save_download", Runs::FileLane,
       command(save_download_command, arg::Text{"name"}, arg::Bytes{"data"})},
      {"install_update", Runs::Task,
       command(update::install_update, arg::OptionalText{"installId"}, arg::OptionalText{"accountId"},
               arg::OptionalText{"channel"}, arg::AppHandle{}, arg::ReplyHandle{})},
      {"install_qm_cli", Runs::Main, command(install_qm_cli_command, arg::AppHandle{})},
      {"pick_directory", Runs::Task, command(pick_directory_command, arg::AppHandle{})},
      {"open_topic_window", Runs::Task,
       command(windows::open_topic_window, arg::AppHandle{}, arg::Text{"topicId"})},
      {"open_external_url", Runs::Main, command(open_external_url_command, arg::Text{"url"})},
      {"read_dropped_file", Runs::FileLane,
       command(user_files::read_dropped_file, arg::Text{"path"}, arg::OptionalU64{"maxBytes"})},
      {"open_browser_window", Runs::Task,
       command(windows::open_browser_window, arg::AppHandle{}, arg::Text{"url"},
               arg::OptionalBool{"bare"})},
      {"discover_lan_devices", Runs::Main, command(lan::discover_lan_devices)},
      {"open_app_webview", Runs::Task,
       command(app_window::open_app_webview_command, arg::AppHandle{}, arg::State<Broker>{},
               arg::Text{"slug"}, arg::Text{"url"}, arg::Text{"token"}, arg::OptionalText{"apiBase"})},
      {"request_app_link", Runs::Task,
       command(applink::request_app_link_command, applink::CallerArg{}, arg::State<Broker>{},
               arg::Text{"requestId"}, arg::Text{"action"}, arg::AnyJson{"payload"},
               arg::AppHandle{}, arg::ReplyHandle{})},
      {"query_app_link_request", Runs::Main,
       command(applink::query_app_link_request, applink::CallerArg{}, arg::State<Broker>{},
               arg::Text{"requestId"})},
      {"complete_app_link_request", Runs::Main,
       command(applink::complete_app_link_request, applink::CallerArg{}, arg::State<Broker>{},
               arg::Text{"requestId"}, arg::Completion{"result"})},
      {"prepare_ops_support_localhost_proxy", Runs::Main,
       command(ops_proxy::prepare_ops_support_localhost_proxy, arg::Text{"deviceBase"}, arg::State<ProxySlot>{})},
      {"release_ops_support_localhost_proxy", Runs::Main,
       command(ops_proxy::release_ops_support_localhost_proxy, arg::State<ProxySlot>{})},
  };
}

webhost::CommandHandler invoke_handler() { return core::Dispatcher(own_commands()); }

}  // namespace pollux::host
