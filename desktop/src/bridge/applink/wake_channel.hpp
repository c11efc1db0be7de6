#pragma once
// The wake-up channel of one AppLink request: a queue of empty signals with one sending end
// (kept in the pending entry) and one receiving end (held by the waiting request). The
// receiving end never blocks a thread: it reports readiness through a callback.
#include <functional>
#include <memory>
#include <utility>

namespace pollux::applink {

namespace detail {
struct WakeState;
}

enum class WaitOutcome { Signalled, Closed, TimedOut };

class AppLinkResponder {
 public:
  explicit AppLinkResponder(std::shared_ptr<detail::WakeState> state);
  AppLinkResponder(AppLinkResponder&&) noexcept = default;
  AppLinkResponder& operator=(AppLinkResponder&& other) noexcept;
  ~AppLinkResponder();  // closes the channel

  // Queues one signal; false when the receiving end is gone. Never blocks.
  bool send();

 private:
  void close();
  std::shared_ptr<detail::WakeState> state_;
};

class AppLinkReceiver {
 public:
  explicit AppLinkReceiver(std::shared_ptr<detail::WakeState> state);
  AppLinkReceiver(AppLinkReceiver&&) noexcept = default;
  AppLinkReceiver& operator=(AppLinkReceiver&& other) noexcept;
  ~AppLinkReceiver();

  // Signalled when a signal is queued, Closed when the sender is gone with nothing queued,
  // TimedOut (meaning "not yet") otherwise.
  WaitOutcome poll() const;

  // Calls `ready` once, as soon as poll() would give Signalled or Closed: at once when it
  // already would, else from the thread that sends or closes. `ready` must not block.
  void on_ready(std::function<void()> ready);

 private:
  void release();
  std::shared_ptr<detail::WakeState> state_;
};

std::pair<AppLinkResponder, AppLinkReceiver> make_app_link_channel();

}  // namespace pollux::applink
