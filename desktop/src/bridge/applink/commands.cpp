/*
 * Carries out the request, query and completion steps of the AppLink exchange. A request is
 * checked against its sender, given a correlation id, recorded as pending and only then announced
 * to the main window. The waiter holds the receiver until a completion signals it or the wait
 * ends. An answer that comes after a timeout stays in the pending map, where the app can fetch it
 * by querying with the correlation id. Requests and queries need an allowed app window,
 * completions the main window.
 */
#include "bridge/applink/commands.hpp"

#include "bridge/applink/correlation_id.hpp"
#include "bridge/applink/request_event.hpp"
#include "bridge/applink/sender.hpp"
#include "webhost/app.hpp"

namespace pollux::applink {
namespace {

constexpr std::string_view kCorrelationPrefix = "app-link-";

// The app id of a caller that is an app window showing its own app's origin.
webhost::Result<std::string, AppLinkError> app_sender(const AppLinkCaller& caller, const AppLinkBrokerState& state) {
  // The app id comes from the window label, and the origin must be allowed for that label, so the
  // page's arguments have no say in which app it counts as.
  auto app_id = app_window_id_from_label(caller.label);
  if (!app_id) return webhost::Err{app_link_error("APP_LINK_FORBIDDEN", app_id.error())};
  if (!state.origins.allows(caller.label, caller.origin)) {
    return webhost::Err{app_link_error("APP_LINK_FORBIDDEN", "AppLink 请求只能来自独立应用窗口")};
  }
  return std::move(app_id).value();
}

// A request recorded as pending, on its way to the wait.
struct WaitingRequest {
  std::string request_id;
  std::string correlation_id;
  std::shared_ptr<AppLinkReceiver> receiver;
  std::function<void(AppLinkReply)> done;
};

// After the notification: a request that reached no main window is dropped and answered at
// once; any other waits, on the waiter's timers, for the main window's answer.
void wait_for_main(AppLinkBrokerState& state, const WaitingRequest& request, bool delivered) {
  if (!delivered) {
    // Removing the entry frees its request id and its slot at once instead of holding them until
    // the deadline.
    remove_app_link_pending(*state.pending, request.request_id, request.correlation_id);
    return request.done(app_link_failure(
        app_link_error("APP_LINK_BROKER_FAILED", std::string("无法通知 AppLink 宿主: ") + kNoMainWindowText)));
  }
  // The callback shares ownership of the pending map and carries its own copy of the request, so
  // it does not refer to the broker state.
  state.waiter->wait(std::move(*request.receiver), [pending = state.pending, request](WaitOutcome outcome) {
    request.done(take_app_link_result(*pending, request.request_id, request.correlation_id, outcome));
  });
}

}  // namespace

MainWindowNotifier main_window_notifier(webhost::App& app) {
  return [&app](const std::string& event, const std::string& payload, std::function<void(bool)> delivered) {
    // Event and payload are copied into the task because the caller's references may be gone by
    // the time the main thread runs it.
    app.run_on_main([&app, event, payload, delivered = std::move(delivered)] {
      delivered(app.emit_to("main", event, payload));
    });
  };
}

void request_app_link(const AppLinkCaller& caller, AppLinkBrokerState& state, const std::string& request_id,
                      const std::string& action, const nlohmann::json& payload, const MainWindowNotifier& notify_main,
                      std::function<void(AppLinkReply)> done) {
  auto app_id = app_sender(caller, state);
  if (!app_id) return done(app_link_failure(app_id.error()));
  // Sender and arguments are checked before an id is drawn, so a refused request uses up neither a
  // correlation id nor a pending slot.
  if (auto valid = validate_app_link_request(request_id, action, payload); !valid) {
    return done(app_link_failure(valid.error()));
  }
  auto correlation_id = next_app_link_correlation_id();
  if (!correlation_id) return done(app_link_failure(correlation_id.error()));
  auto event = new_app_link_request_event(*app_id, *correlation_id, action, payload);
  if (!event) return done(app_link_failure(app_link_error("APP_LINK_INVALID_REQUEST", event.error())));
  // The entry must exist before the main window is told, or a quick completion would find nothing
  // to complete.
  auto receiver = insert_app_link_pending(state, request_id, *app_id, *correlation_id, kAppLinkGlobalLimit,
                                          kAppLinkPerAppLimit);
  if (!receiver) return done(app_link_failure(receiver.error()));

  // The receiver is shared only because callbacks must be copyable.
  WaitingRequest waiting{request_id, *correlation_id, std::make_shared<AppLinkReceiver>(std::move(receiver).value()),
                         std::move(done)};
  notify_main(kAppLinkRequestEvent, event->to_json().dump(),
              [&state, waiting = std::move(waiting)](bool delivered) { wait_for_main(state, waiting, delivered); });
}

AppLinkReply query_app_link_request(const AppLinkCaller& caller, AppLinkBrokerState& state,
                                    const std::string& request_id) {
  auto app_id = app_sender(caller, state);
  if (!app_id) return app_link_failure(app_id.error());
  // Here the request id argument holds the correlation id, not the page's own id. Generated ids
  // have 9 prefix characters and 16 digits, 25 in all, well within the limit of 64.
  if (request_id.size() < kCorrelationPrefix.size() || request_id.size() > 64 ||
      !request_id.starts_with(kCorrelationPrefix)) {
    return app_link_failure(app_link_error("APP_LINK_INVALID_REQUEST", "AppLink correlation_id 非法"));
  }
  // Sweeping first makes an overdue request answer as expired instead of pending. It locks both
  // maps itself, so it must come before the locks below.
  sweep_expired_app_links(state, state.clock());
  {
    auto pending = state.pending->lock();
    if (pending.broken()) {
      return app_link_failure(app_link_error("APP_LINK_BROKER_FAILED", "AppLink pending 状态不可用"));
    }
    for (auto it = pending->begin(); it != pending->end(); ++it) {
      // An id that belongs to another app is passed over like an unknown one, so the caller cannot
      // tell the two cases apart.
      if (it->second.correlation_id != request_id || it->second.app_id != *app_id) continue;
      if (!it->second.result) return app_link_failure(app_link_pending_error(request_id));
      AppLinkCompletion completion = std::move(*it->second.result);
      // A result is handed out once; asking again with the same id ends in the not-found answer.
      pending->erase(it);
      return app_link_reply_of(std::move(completion));
    }
  }
  // The inner block has released the pending lock by now, so the two locks are not held together.
  auto expired = state.expired->lock();
  if (expired.broken()) {
    return app_link_failure(app_link_error("APP_LINK_BROKER_FAILED", "AppLink expired 状态不可用"));
  }
  const auto found = expired->find(request_id);
  if (found != expired->end() && found->second.app_id == *app_id) {
    return app_link_failure(app_link_expired_error(request_id));
  }
  return app_link_failure(app_link_error("APP_LINK_REQUEST_NOT_FOUND", "AppLink pending 请求不存在或不属于当前应用"));
}

AppLinkReply complete_app_link_request(const AppLinkCaller& caller, AppLinkBrokerState& state,
                                       const std::string& request_id, AppLinkCompletion result) {
  if (caller.label != "main") {
    return app_link_failure(app_link_error("APP_LINK_FORBIDDEN", "只有主窗口可以完成 AppLink 请求"));
  }
  sweep_expired_app_links(state, state.clock());
  auto pending = state.pending->lock();
  if (pending.broken()) return app_link_failure(app_link_error("APP_LINK_BROKER_FAILED", "AppLink pending 状态不可用"));
  // The map is keyed by the page's request id, so finding a correlation id takes a scan, over at
  // most 128 entries given the global limit.
  for (auto& [key, entry] : *pending) {
    if (entry.correlation_id != request_id) continue;
    // The first completion wins; a second one that comes before the result is collected is refused
    // and leaves the stored result as it was.
    if (entry.result) {
      return app_link_failure(app_link_error("APP_LINK_DUPLICATE_COMPLETION", "AppLink pending 请求已完成"));
    }
    // The result is stored before the signal because the woken wait reads it from the entry, not
    // from the channel.
    entry.result = std::move(result);
    // After a timed-out wait there is no responder left; the result then stays in the entry for a
    // query.
    if (entry.responder) entry.responder->send();
    return AppLinkReply(nlohmann::json());
  }
  return app_link_failure(app_link_error("APP_LINK_REQUEST_NOT_FOUND", "AppLink pending 请求不存在或已完成"));
}

}  // namespace pollux::applink
