#pragma once
// Start-up in its fixed order, over any builder with the framework Builder's interface, so the
// order and the fatal-error path are tested without a display.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/json_text.hpp"
#include "host/fatal_error.hpp"
#include "host/setup_desktop.hpp"
#include "webhost/app.hpp"
#include "webhost/config.hpp"
#include "webhost/invocation.hpp"
#include "webhost/plugin.hpp"

namespace pollux::host {

template <class Builder>
struct StartupParts {
  std::function<Builder()> make_builder;
  // The app bridge's shared state: the AppLink maps, their sweeper thread (a failure to start
  // it panics) and both states registered with the builder.
  std::function<void(Builder&)> add_shared_state;
  std::function<std::vector<std::unique_ptr<webhost::Plugin>>()> plugins;  // registration order
  webhost::CommandHandler invoke_handler;
  std::function<webhost::Result<void>(webhost::App&)> setup_desktop;
  std::function<webhost::AppConfig()> generate_context;
};

// Runs the application; the exit status: the framework's, or kFatalExitStatus after a fatal
// error has been recorded in the crash log.
template <class Builder>
int run_startup(StartupParts<Builder> parts) {
  install_fatal_error_hooks();
  try {
    Builder builder = parts.make_builder();
    parts.add_shared_state(builder);
    for (auto& plugin : parts.plugins()) builder.plugin(std::move(plugin));
    builder.invoke_handler(std::move(parts.invoke_handler));
    builder.setup(make_setup_hook(std::move(parts.setup_desktop)));
    webhost::AppConfig config = parts.generate_context();
    auto ran = builder.run(std::move(config));
    if (!ran) panic("error while running the application: " + core::json_string(ran.error()));
    return *ran;
  } catch (const Panic&) {
    return kFatalExitStatus;
  } catch (const std::exception& e) {
    crash_log_panic_hook(e.what(), SourcePlace{});
    return kFatalExitStatus;
  } catch (...) {
    crash_log_panic_hook(std::nullopt, SourcePlace{});
    return kFatalExitStatus;
  }
}

}  // namespace pollux::host
