#pragma once
// Time-limited waits on wake-up channels that occupy no thread while they wait, so that up
// to 128 waiting requests never hold workers of the shared task pool.
#include <chrono>
#include <functional>
#include <memory>

#include "bridge/applink/wake_channel.hpp"

namespace boost::asio {
class io_context;
}

namespace pollux::applink {

inline constexpr std::chrono::milliseconds kAppLinkWaitLimit{30'000};

class AppLinkWaiter {
 public:
  virtual ~AppLinkWaiter() = default;
  // Returns at once. Later calls `done` once with the outcome, after dropping the receiving
  // end; a wait that fails on its own counts as timed out.
  virtual void wait(AppLinkReceiver receiver, std::function<void(WaitOutcome)> done) = 0;
};

// Timers on one dedicated thread; destroying the waiter stops and joins that thread (waits
// still open then never call `done`).
class AsioAppLinkWaiter final : public AppLinkWaiter {
 public:
  explicit AsioAppLinkWaiter(std::chrono::milliseconds limit = kAppLinkWaitLimit);
  ~AsioAppLinkWaiter() override;
  void wait(AppLinkReceiver receiver, std::function<void(WaitOutcome)> done) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pollux::applink
