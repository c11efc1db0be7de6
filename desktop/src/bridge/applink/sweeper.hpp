#pragma once
// The sweeper thread: once a second it moves overdue requests to the expired map and prunes
// it. It holds only weak references and ends by itself once the state is gone.
#include <chrono>
#include <memory>

#include "bridge/applink/broker_state.hpp"
#include "webhost/result.hpp"

namespace pollux::applink {

inline constexpr std::chrono::milliseconds kAppLinkSweepInterval{1000};

// Starts the detached sweeper thread; fails with the system's reason when it cannot.
webhost::Result<void> start_app_link_sweeper(const AppLinkBrokerState& state);

void run_app_link_sweeper(std::weak_ptr<AppLinkPendingMap> pending, std::weak_ptr<AppLinkExpiredMap> expired,
                          AppLinkClock clock, std::chrono::milliseconds interval = kAppLinkSweepInterval);

}  // namespace pollux::applink
