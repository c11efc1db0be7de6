/*
 * Runs a background thread that sleeps, takes strong references to both maps, sweeps them and
 * drops the references again. Because nothing strong is held during the sleep, the thread does not
 * keep the maps alive; it ends at the first wake-up that finds either one gone.
 */
#include "bridge/applink/sweeper.hpp"

#include <cstdio>
#include <exception>
#include <system_error>
#include <thread>

namespace pollux::applink {

void run_app_link_sweeper(std::weak_ptr<AppLinkPendingMap> weak_pending, std::weak_ptr<AppLinkExpiredMap> weak_expired,
                          AppLinkClock clock, std::chrono::milliseconds interval) {
  for (;;) {
    std::this_thread::sleep_for(interval);
    const auto pending = weak_pending.lock();
    if (!pending) return;
    const auto expired = weak_expired.lock();
    if (!expired) return;
    sweep_expired_app_links(*pending, *expired, clock());
  }
}

webhost::Result<void> start_app_link_sweeper(const AppLinkBrokerState& state) {
  try {
    std::thread([pending = std::weak_ptr(state.pending), expired = std::weak_ptr(state.expired),
                 clock = state.clock]() mutable {
      // An exception that left the thread function would call std::terminate and end the whole
      // process, so it is logged and only the sweeping stops.
      try {
        run_app_link_sweeper(std::move(pending), std::move(expired), std::move(clock));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "applink: sweeper stopped: %s\n", e.what());
      } catch (...) {
        std::fprintf(stderr, "applink: sweeper stopped\n");
      }
    }).detach();
  } catch (const std::system_error& e) {
    // std::thread throws system_error when no thread can be started.
    return webhost::fail(e.what());
  }
  return {};
}

}  // namespace pollux::applink
