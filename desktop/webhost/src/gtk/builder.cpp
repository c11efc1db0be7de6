/*
 * Collects states, plugins, the command handler and the setup hook, then hands them to a GtkApp
 * and runs it. The setters only store; checking and GTK start-up happen in run().
 */
#include "webhost/builder.hpp"

#include <map>

#include "core/command_authority.hpp"
#include "core/command_router.hpp"
#include "gtk/gtk_app.hpp"

namespace webhost {

struct Builder::Impl {
  std::map<std::type_index, std::shared_ptr<void>> states;
  std::vector<std::unique_ptr<Plugin>> plugins;
  CommandHandler handler;
  std::function<void(App&)> setup;
};

Builder::Builder() : impl_(std::make_unique<Impl>()) {}
Builder::~Builder() = default;
Builder::Builder(Builder&&) noexcept = default;

Builder& Builder::manage_any(std::type_index type, std::shared_ptr<void> state) {
  // A second state of the same type replaces the first.
  impl_->states[type] = std::move(state);
  return *this;
}

Builder& Builder::plugin(std::unique_ptr<Plugin> plugin) {
  impl_->plugins.push_back(std::move(plugin));
  return *this;
}

Builder& Builder::invoke_handler(CommandHandler handler) {
  impl_->handler = std::move(handler);
  return *this;
}

Builder& Builder::setup(std::function<void(App&)> hook) {
  impl_->setup = std::move(hook);
  return *this;
}

// Moves the collected parts out of `impl_`, so a builder is good for one run.
Result<int> Builder::run(AppConfig config) {
  // Built first because it reads the grants, and `config` is moved into the app below.
  auto authority = core::CommandAuthority::build(config.grants);
  if (!authority) return fail(authority.error());
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display");
  gtk::GtkApp app(std::move(config), std::move(*authority), std::move(impl_->plugins), std::move(impl_->handler),
                  std::move(impl_->states));
  // The plugins have been moved into the app by now, so their names are checked there, before the
  // loop starts.
  if (auto names = core::check_plugin_names(app.plugins()); !names) return fail(names.error());
  return app.run(std::move(impl_->setup));
}

}  // namespace webhost
