#pragma once
// The AppLink broker's shared state: requests still pending (by the page's request id) and
// requests expired recently (by correlation id), each map behind its own lock.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "bridge/applink/app_link_error.hpp"
#include "bridge/applink/poison_mutex.hpp"
#include "bridge/applink/sender.hpp"
#include "bridge/applink/waiter.hpp"
#include "bridge/applink/wake_channel.hpp"
#include "core/call_args.hpp"
#include "webhost/result.hpp"

namespace pollux::applink {

using AppLinkTime = std::chrono::steady_clock::time_point;
using AppLinkClock = std::function<AppLinkTime()>;

inline constexpr std::chrono::seconds kAppLinkLifetime{120};
inline constexpr std::size_t kAppLinkGlobalLimit = 128;
inline constexpr std::size_t kAppLinkPerAppLimit = 16;
inline constexpr std::size_t kAppLinkExpiredLimit = 128;

// The main window's answer: Ok or Err, each with any JSON value.
using AppLinkCompletion = core::CompletionResult;

// Success: the Ok value. Failure: a completion's Err value unchanged, or an AppLinkError object.
using AppLinkReply = webhost::Result<nlohmann::json, nlohmann::json>;

struct AppLinkPending {
  std::optional<AppLinkCompletion> result;
  std::optional<AppLinkResponder> responder;
  std::string correlation_id;
  std::string app_id;
  AppLinkTime deadline;
};

struct AppLinkExpired {
  std::string app_id;
  AppLinkTime expires_at;
};

using AppLinkPendingMap = PoisonMutex<std::unordered_map<std::string, AppLinkPending>>;
using AppLinkExpiredMap = PoisonMutex<std::unordered_map<std::string, AppLinkExpired>>;

struct AppLinkBrokerState {
  // Defaults: the monotonic clock and timer waits of 30 s.
  explicit AppLinkBrokerState(AppLinkClock clock = {}, std::unique_ptr<AppLinkWaiter> waiter = nullptr);
  AppLinkBrokerState(const AppLinkBrokerState&) = delete;
  AppLinkBrokerState& operator=(const AppLinkBrokerState&) = delete;

  std::shared_ptr<AppLinkPendingMap> pending = std::make_shared<AppLinkPendingMap>();
  std::shared_ptr<AppLinkExpiredMap> expired = std::make_shared<AppLinkExpiredMap>();
  AppLinkClock clock;
  AppWindowOrigins origins;
  // Declared last so its thread is stopped before anything above goes away.
  std::unique_ptr<AppLinkWaiter> waiter;
};

webhost::Result<AppLinkReceiver, AppLinkError> insert_app_link_pending(
    AppLinkBrokerState& state, const std::string& request_id, const std::string& app_id,
    const std::string& correlation_id, std::size_t global_limit, std::size_t per_app_limit);

AppLinkReply take_app_link_result(AppLinkPendingMap& pending, const std::string& request_id,
                                  const std::string& correlation_id, WaitOutcome wait_outcome);

bool remove_app_link_pending(AppLinkPendingMap& pending, const std::string& request_id,
                             const std::string& correlation_id);

void sweep_expired_app_links(AppLinkPendingMap& pending, AppLinkExpiredMap& expired, AppLinkTime now);
void sweep_expired_app_links(AppLinkBrokerState& state, AppLinkTime now);

// The reply form of a stored completion.
AppLinkReply app_link_reply_of(AppLinkCompletion completion);
AppLinkReply app_link_failure(const AppLinkError& error);

}  // namespace pollux::applink
