/*
 * Adapts AppLink requests to the command dispatcher: it reads the caller's window label and page
 * origin from the call, starts the request, and later turns the outcome into a resolve or reject
 * of the held reply.
 */
#include "bridge/applink/command_rows.hpp"

#include "core/reply_json.hpp"

namespace pollux::applink {

webhost::Result<AppLinkCaller> CallerArg::read(core::CommandCall& call) const {
  auto window = core::arg::CallingWindow{}.read(call);
  if (!window) return webhost::Err{window.error()};
  return AppLinkCaller{window->label, call.invocation.origin};
}

core::Deferred request_app_link_command(const AppLinkCaller& caller, AppLinkBrokerState& state,
                                        const std::string& request_id, const std::string& action,
                                        const nlohmann::json& payload, webhost::App& app,
                                        const std::shared_ptr<webhost::Reply>& reply) {
  // The callback shares ownership of the reply because it may run long after this function has
  // returned.
  request_app_link(caller, state, request_id, action, payload, main_window_notifier(app),
                   [reply](AppLinkReply result) {
                     if (result) {
                       core::resolve(*reply, result.value());
                     } else {
                       core::reject(*reply, result.error());
                     }
                   });
  return {};
}

}  // namespace pollux::applink
