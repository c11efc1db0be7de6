#include "core/serial_lane.hpp"

namespace pollux::core {

void SerialLane::post(webhost::App& app, std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    if (draining_) return;
    draining_ = true;
  }
  try {
    app.spawn_task([self = shared_from_this()] { self->drain(); });
  } catch (...) {
    // No worker to be had (out of memory): the queued calls go unanswered rather than stall.
    std::lock_guard lock(mutex_);
    queue_.clear();
    draining_ = false;
    throw;
  }
}

void SerialLane::drain() {
  for (;;) {
    std::function<void()> next;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) {
        draining_ = false;
        return;
      }
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    next();
  }
}

}  // namespace pollux::core
