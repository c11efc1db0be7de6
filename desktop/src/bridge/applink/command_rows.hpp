#pragma once
// What the dispatcher's command table needs to run the AppLink commands:
//   {"request_app_link", Runs::Task, command(applink::request_app_link_command, applink::CallerArg{},
//        arg::State<applink::AppLinkBrokerState>{}, arg::Text{"requestId"}, arg::Text{"action"},
//        arg::AnyJson{"payload"}, arg::AppHandle{}, arg::ReplyHandle{})},
//   {"query_app_link_request", Runs::Main, command(applink::query_app_link_request, applink::CallerArg{},
//        arg::State<applink::AppLinkBrokerState>{}, arg::Text{"requestId"})},
//   {"complete_app_link_request", Runs::Main, command(applink::complete_app_link_request, applink::CallerArg{},
//        arg::State<applink::AppLinkBrokerState>{}, arg::Text{"requestId"}, arg::Completion{"result"})},
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bridge/applink/commands.hpp"
#include "core/command.hpp"

namespace pollux::applink {

// The calling window (refused like arg::CallingWindow when there is none) and the page's origin.
struct CallerArg {
  webhost::Result<AppLinkCaller> read(core::CommandCall& call) const;
};

// Starts the request and frees the task at once; the reply comes when the wait ends.
core::Deferred request_app_link_command(const AppLinkCaller& caller, AppLinkBrokerState& state,
                                        const std::string& request_id, const std::string& action,
                                        const nlohmann::json& payload, webhost::App& app,
                                        const std::shared_ptr<webhost::Reply>& reply);

}  // namespace pollux::applink
