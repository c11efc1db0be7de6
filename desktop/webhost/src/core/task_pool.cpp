#include "core/task_pool.hpp"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <thread>

namespace webhost::core {

TaskPool::TaskPool() = default;

TaskPool::~TaskPool() {
  if (pool_) pool_->join();
}

void TaskPool::spawn(std::function<void()> fn) {
  std::call_once(once_, [this] {
    unsigned n = std::max(4u, std::thread::hardware_concurrency());
    pool_ = std::make_unique<boost::asio::thread_pool>(n);
  });
  boost::asio::post(*pool_, [fn = std::move(fn)] {
    try {
      fn();
    } catch (...) {
      // Tasks answer their own calls; a fault here must not end the worker or the process.
    }
  });
}

}  // namespace webhost::core
