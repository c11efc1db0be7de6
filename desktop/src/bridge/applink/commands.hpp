#pragma once
// The three AppLink commands. Each answers an AppLinkReply: success with the main window's Ok
// value (null for the completion), failure with its Err value or an AppLinkError object.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bridge/applink/broker_state.hpp"

namespace webhost {
class App;
}  // namespace webhost

namespace pollux::applink {

// The calling window's label and the origin of the calling page.
struct AppLinkCaller {
  std::string label;
  std::string origin;
};

// Emits one event payload text to the main window, then calls `delivered` once with false
// when there is no such window. May call back on another thread; never blocks.
using MainWindowNotifier = std::function<void(const std::string& event, const std::string& payload,
                                              std::function<void(bool delivered)> delivered)>;
// Emits from the main thread, the only one that knows at once whether `main` exists.
MainWindowNotifier main_window_notifier(webhost::App& app);

inline constexpr const char* kNoMainWindowText = "no window labelled main";

// Runs up to the notification and returns; `done` is then called once: right here when the
// request fails before it, else after the notification or the wait, from their threads.
void request_app_link(const AppLinkCaller& caller, AppLinkBrokerState& state, const std::string& request_id,
                      const std::string& action, const nlohmann::json& payload, const MainWindowNotifier& notify_main,
                      std::function<void(AppLinkReply)> done);

AppLinkReply query_app_link_request(const AppLinkCaller& caller, AppLinkBrokerState& state,
                                    const std::string& request_id);

AppLinkReply complete_app_link_request(const AppLinkCaller& caller, AppLinkBrokerState& state,
                                       const std::string& request_id, AppLinkCompletion result);

}  // namespace pollux::applink
