#pragma once
// The multi-thread runtime for command tasks: a Boost.Asio thread pool made on first use.
#include <functional>
#include <memory>
#include <mutex>

namespace boost::asio {
class thread_pool;
}

namespace webhost::core {

class TaskPool {
 public:
  TaskPool();
  ~TaskPool();  // waits for running tasks
  // Runs `fn` on a worker; an exception escaping it is swallowed there.
  void spawn(std::function<void()> fn);

 private:
  std::once_flag once_;
  std::unique_ptr<boost::asio::thread_pool> pool_;
};

}  // namespace webhost::core
