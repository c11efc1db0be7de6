#pragma once
// Assembles and runs an application: plug-ins, shared state, the command handler, the setup
// hook, then the configuration, in the order the caller chooses.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "webhost/app.hpp"
#include "webhost/invocation.hpp"
#include "webhost/plugin.hpp"
#include "webhost/result.hpp"

namespace webhost {

class Builder {
 public:
  Builder();
  ~Builder();
  Builder(Builder&&) noexcept;

  template <class T>
  Builder& manage(std::shared_ptr<T> state) { return manage_any(typeid(T), std::move(state)); }
  Builder& plugin(std::unique_ptr<Plugin> plugin);
  Builder& invoke_handler(CommandHandler handler);
  // Runs once when the loop is ready and the configured windows exist.
  Builder& setup(std::function<void(App&)> hook);

  // Runs the event loop on this thread until the application ends; the exit code, or the
  // framework's error when it could not run at all.
  Result<int> run(AppConfig config);

 private:
  Builder& manage_any(std::type_index type, std::shared_ptr<void> state);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace webhost
