#pragma once
// Work that must leave the main thread yet keep the order of its calls: one item at a time on
// the app's task workers, in the order posted, so that a write issued after another lands
// after it, as it did when such work ran on the main thread.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "webhost/app.hpp"

namespace pollux::core {

class SerialLane : public std::enable_shared_from_this<SerialLane> {
 public:
  // `work` must not throw.
  void post(webhost::App& app, std::function<void()> work);

 private:
  void drain();

  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  bool draining_ = false;  // a worker owns the queue until it finds it empty
};

}  // namespace pollux::core
