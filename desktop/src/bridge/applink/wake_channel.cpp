/*
 * Implements a one-to-one wake-up channel as a state block shared by both ends. The sending end
 * raises a count or marks itself gone, the receiving end registers one callback, and
 * take_ready_if_due decides under the mutex whether that callback is due. The callback is moved
 * out under the lock and run after it, so it may call poll() or send() without deadlock.
 */
#include "bridge/applink/wake_channel.hpp"

namespace pollux::applink {

namespace detail {
// Its mutex is a leaf: nothing else is locked while it is held, and callbacks run after it
// is released.
struct WakeState {
  std::mutex mutex;
  unsigned signals = 0;
  bool sender_alive = true;
  bool receiver_alive = true;
  std::function<void()> ready;

  // Call with the mutex held. Exchanging the callback for an empty one is what makes it run at
  // most once, even if a signal is followed by a close.
  std::function<void()> take_ready_if_due() {
    if (signals == 0 && sender_alive) return {};
    return std::exchange(ready, {});
  }
};
}  // namespace detail

namespace {
void call(const std::function<void()>& fn) {
  if (fn) fn();
}
}  // namespace

AppLinkResponder::AppLinkResponder(std::shared_ptr<detail::WakeState> state) : state_(std::move(state)) {}

AppLinkResponder& AppLinkResponder::operator=(AppLinkResponder&& other) noexcept {
  if (this != &other) {
    // The channel held so far is closed first, which wakes its receiver.
    close();
    state_ = std::move(other.state_);
  }
  return *this;
}

AppLinkResponder::~AppLinkResponder() { close(); }

bool AppLinkResponder::send() {
  if (!state_) return false;
  std::function<void()> ready;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->receiver_alive) return false;
    ++state_->signals;
    ready = state_->take_ready_if_due();
  }
  call(ready);
  return true;
}

void AppLinkResponder::close() {
  if (!state_) return;
  std::function<void()> ready;
  {
    std::lock_guard lock(state_->mutex);
    // Queued signals stay counted, so poll() after one send and a close still gives Signalled, not
    // Closed.
    state_->sender_alive = false;
    ready = state_->take_ready_if_due();
  }
  state_.reset();
  call(ready);
}

AppLinkReceiver::AppLinkReceiver(std::shared_ptr<detail::WakeState> state) : state_(std::move(state)) {}

AppLinkReceiver& AppLinkReceiver::operator=(AppLinkReceiver&& other) noexcept {
  if (this != &other) {
    release();
    state_ = std::move(other.state_);
  }
  return *this;
}

AppLinkReceiver::~AppLinkReceiver() { release(); }

void AppLinkReceiver::release() {
  if (!state_) return;
  // Declared outside the locked block so that whatever the callback captured is destroyed after
  // the mutex is released.
  std::function<void()> dropped;
  {
    std::lock_guard lock(state_->mutex);
    state_->receiver_alive = false;
    dropped = std::exchange(state_->ready, {});
  }
  state_.reset();
}

WaitOutcome AppLinkReceiver::poll() const {
  std::lock_guard lock(state_->mutex);
  // Polling does not consume the signal; later polls give Signalled again.
  if (state_->signals > 0) return WaitOutcome::Signalled;
  return state_->sender_alive ? WaitOutcome::TimedOut : WaitOutcome::Closed;
}

void AppLinkReceiver::on_ready(std::function<void()> ready) {
  {
    std::lock_guard lock(state_->mutex);
    // Storing and testing under one lock means that no signal can slip in between and be missed.
    // When nothing is due yet, the parameter ends up empty and the call below does nothing.
    state_->ready = std::move(ready);
    ready = state_->take_ready_if_due();
  }
  call(ready);
}

std::pair<AppLinkResponder, AppLinkReceiver> make_app_link_channel() {
  auto state = std::make_shared<detail::WakeState>();
  return {AppLinkResponder(state), AppLinkReceiver(state)};
}

}  // namespace pollux::applink
