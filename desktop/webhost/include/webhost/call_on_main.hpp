#pragma once
// Runs a function on the main thread and waits for its value, for worker threads only:
// the main thread would wait for itself.
#include <exception>
#include <future>
#include <memory>
#include <type_traits>

#include "webhost/app.hpp"

namespace webhost {

template <class Fn>
auto call_on_main(App& app, Fn fn) -> decltype(fn()) {
  using T = decltype(fn());
  auto done = std::make_shared<std::promise<T>>();
  auto answer = done->get_future();
  app.run_on_main([done, fn = std::move(fn)]() mutable {
    try {
      if constexpr (std::is_void_v<T>) {
        fn();
        done->set_value();
      } else {
        done->set_value(fn());
      }
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  });
  return answer.get();
}

}  // namespace webhost
