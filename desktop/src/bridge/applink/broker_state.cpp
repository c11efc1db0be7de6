/*
 * Keeps AppLink requests in two maps as they move from pending to answered or expired. Inserting
 * sweeps overdue entries, checks the limits and stores a responder whose receiver goes back to the
 * caller for the wait. When the wait ends, the entry is either taken with its result or left for a
 * later query. Sweeping moves overdue entries to the expired map under their correlation id. The
 * two locks are taken one after the other, never nested.
 */
#include "bridge/applink/broker_state.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace pollux::applink {
namespace {

const AppLinkError kPendingBroken = app_link_error("APP_LINK_BROKER_FAILED", "AppLink pending 状态不可用");

}  // namespace

// An empty clock or a null waiter selects the default, so callers replace only what they need.
AppLinkBrokerState::AppLinkBrokerState(AppLinkClock clock_in, std::unique_ptr<AppLinkWaiter> waiter_in)
    : clock(clock_in ? std::move(clock_in) : AppLinkClock([] { return std::chrono::steady_clock::now(); })),
      waiter(waiter_in ? std::move(waiter_in) : std::make_unique<AsioAppLinkWaiter>()) {}

AppLinkReply app_link_failure(const AppLinkError& error) { return webhost::Err{error.to_json()}; }

AppLinkReply app_link_reply_of(AppLinkCompletion completion) {
  if (completion.ok) return AppLinkReply(std::move(completion.value));
  return webhost::Err{std::move(completion.value)};
}

webhost::Result<AppLinkReceiver, AppLinkError> insert_app_link_pending(
    AppLinkBrokerState& state, const std::string& request_id, const std::string& app_id,
    const std::string& correlation_id, std::size_t global_limit, std::size_t per_app_limit) {
  // The sweep takes the pending lock itself, so it has to run before the lock below. It also frees
  // the slots of overdue requests before the limits are counted.
  sweep_expired_app_links(state, state.clock());
  auto pending = state.pending->lock();
  if (pending.broken()) return webhost::Err{kPendingBroken};
  if (pending->contains(request_id)) {
    return webhost::Err{app_link_error("APP_LINK_DUPLICATE_REQUEST", "AppLink request_id 已存在")};
  }
  // With a limit of 128, a request that finds 127 entries is stored and one that finds 128 is
  // refused.
  if (pending->size() >= global_limit) {
    return webhost::Err{app_link_error("APP_LINK_PENDING_LIMIT", "AppLink 全局 pending 请求已达上限")};
  }
  const auto same_app = std::count_if(pending->begin(), pending->end(),
                                      [&](const auto& entry) { return entry.second.app_id == app_id; });
  if (static_cast<std::size_t>(same_app) >= per_app_limit) {
    return webhost::Err{app_link_error("APP_LINK_PENDING_LIMIT", "当前应用 AppLink pending 请求已达上限")};
  }
  const bool collision = std::any_of(pending->begin(), pending->end(), [&](const auto& entry) {
    return entry.second.correlation_id == correlation_id;
  });
  // Queries and completions search by correlation id alone, so two entries must never share one.
  if (collision) return webhost::Err{app_link_error("APP_LINK_BROKER_FAILED", "AppLink correlation_id 冲突")};

  auto [responder, receiver] = make_app_link_channel();
  // The result starts empty, and the deadline is 120 s after this moment, longer than the default
  // 30 s wait.
  AppLinkPending entry{std::nullopt, std::move(responder), correlation_id, app_id, state.clock() + kAppLinkLifetime};
  pending->emplace(request_id, std::move(entry));
  return std::move(receiver);
}

AppLinkReply take_app_link_result(AppLinkPendingMap& pending_map, const std::string& request_id,
                                  const std::string& correlation_id, WaitOutcome wait_outcome) {
  auto pending = pending_map.lock();
  if (pending.broken()) return app_link_failure(kPendingBroken);
  const auto found = pending->find(request_id);
  if (found == pending->end()) {
    return app_link_failure(app_link_error("APP_LINK_REQUEST_NOT_FOUND", "AppLink pending 请求不存在"));
  }
  AppLinkPending& entry = found->second;
  // The page may reuse a request id once its earlier entry is gone. The correlation id tells the
  // two apart, so a late wait cannot take the newer request's result.
  if (entry.correlation_id != correlation_id) {
    return app_link_failure(app_link_error("APP_LINK_REQUEST_NOT_FOUND", "AppLink pending generation 已变化"));
  }
  // A result that arrived just after the wait gave up still wins.
  if (entry.result) {
    AppLinkCompletion completion = std::move(*entry.result);
    pending->erase(found);
    return app_link_reply_of(std::move(completion));
  }
  // Without a result, any outcome other than a timeout means the channel closed, so the entry is
  // dropped and its slot freed.
  if (wait_outcome != WaitOutcome::TimedOut) {
    pending->erase(found);
    return app_link_failure(app_link_error("APP_LINK_BROKER_FAILED", "AppLink 宿主响应通道已关闭"));
  }
  // After a timeout the entry stays without a responder: a later completion can still store its
  // result, and a query can fetch it until the deadline.
  entry.responder.reset();
  return app_link_failure(app_link_pending_error(correlation_id));
}

bool remove_app_link_pending(AppLinkPendingMap& pending_map, const std::string& request_id,
                             const std::string& correlation_id) {
  auto pending = pending_map.lock();
  if (pending.broken()) return false;
  const auto found = pending->find(request_id);
  if (found == pending->end() || found->second.correlation_id != correlation_id) return false;
  pending->erase(found);
  return true;
}

void sweep_expired_app_links(AppLinkPendingMap& pending_map, AppLinkExpiredMap& expired_map, AppLinkTime now) {
  std::vector<std::pair<std::string, std::string>> moved;  // (correlation_id, app_id)
  {
    auto pending = pending_map.lock();
    if (pending.broken()) return;
    // Keys are collected first because extracting an entry inside the range loop would invalidate
    // its iterator.
    std::vector<std::string> overdue;
    for (const auto& [key, entry] : *pending) {
      if (entry.deadline <= now) overdue.push_back(key);
    }
    for (const auto& key : overdue) {
      auto node = pending->extract(key);
      moved.emplace_back(std::move(node.mapped().correlation_id), std::move(node.mapped().app_id));
    }
  }
  auto expired = expired_map.lock();
  if (expired.broken()) return;
  // Expired records last 120 s from the sweep that moved them: a request inserted at 0 s and swept
  // at 130 s is reported as expired until 250 s.
  std::erase_if(*expired, [&](const auto& entry) { return entry.second.expires_at <= now; });
  for (auto& [correlation_id, app_id] : moved) {
    // Makes room before each insertion by evicting the record that would lapse first, which keeps
    // the map at 128 entries or fewer.
    while (expired->size() >= kAppLinkExpiredLimit) {
      const auto earliest = std::min_element(expired->begin(), expired->end(), [](const auto& a, const auto& b) {
        return a.second.expires_at < b.second.expires_at;
      });
      expired->erase(earliest);
    }
    (*expired)[correlation_id] = AppLinkExpired{std::move(app_id), now + kAppLinkLifetime};
  }
}

void sweep_expired_app_links(AppLinkBrokerState& state, AppLinkTime now) {
  sweep_expired_app_links(*state.pending, *state.expired, now);
}

}  // namespace pollux::applink
