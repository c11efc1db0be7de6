/*
 * Runs a command by name from a table fixed at construction. The dispatcher looks up the row and
 * runs its body at once on the calling thread, or hands it with the invocation to the file lane or
 * a task worker. All these paths go through `run_guarded`, which turns an exception into a
 * rejection.
 */
#include "core/command.hpp"

namespace pollux::core {
namespace {

// Bodies never unwind into the event loop or out of a worker thread.
void run_guarded(const CommandSpec& spec, webhost::App& app, webhost::Invocation& invocation) {
  try {
    // Built inside the try, since splitting the arguments can throw too.
    CommandCall call(app, invocation);
    spec.body(call);
  } catch (...) {
    reject(*invocation.reply, unexpected_failure_text(spec.name));
  }
}

}  // namespace

webhost::Result<CallerWindow> arg::CallingWindow::read(CommandCall& call) const {
  if (call.invocation.window_label.empty()) {
    return webhost::fail("command " + call.invocation.command +
                         ": the current web view is not a web-view window");
  }
  return CallerWindow{call.invocation.window_label};
}

std::string unexpected_failure_text(std::string_view command) {
  return "command " + std::string(command) + " failed unexpectedly";
}

Dispatcher::Dispatcher(std::vector<CommandSpec> table) {
  auto by_name = std::make_shared<std::unordered_map<std::string_view, CommandSpec>>();
  for (auto& spec : table) {
    // The keys are views, so the name texts must outlive the table. For a repeated name the first
    // row stays, because emplace does not replace.
    if (spec.body) by_name->emplace(spec.name, std::move(spec));
  }
  table_ = std::move(by_name);
  file_lane_ = std::make_shared<SerialLane>();
}

bool Dispatcher::operator()(webhost::App& app, webhost::Invocation& invocation) const {
  const auto found = table_->find(invocation.command);
  if (found == table_->end()) return false;
  const CommandSpec& spec = found->second;
  if (spec.runs == Runs::Main) {
    run_guarded(spec, app, invocation);
    return true;
  }
  // The task owns the call. It holds the table too, so the row outlives the task.
  std::shared_ptr<webhost::Invocation> owned;
  try {
    owned = std::make_shared<webhost::Invocation>(std::move(invocation));
    // `app` is captured by reference and must outlive the task.
    auto run = [table = table_, &spec, &app, owned] { run_guarded(spec, app, *owned); };
    if (spec.runs == Runs::FileLane) {
      file_lane_->post(app, std::move(run));
    } else {
      app.spawn_task(std::move(run));
    }
  } catch (...) {
    // If the allocation failed, the invocation was not moved and still holds the reply; after the
    // move only `owned` has it.
    const auto& reply = owned ? owned->reply : invocation.reply;
    reject(*reply, unexpected_failure_text(spec.name));
  }
  return true;
}

}  // namespace pollux::core
