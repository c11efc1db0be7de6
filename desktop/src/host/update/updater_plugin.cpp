/*
 * Handles the page commands for checking, downloading and installing an update, working in a
 * spawned task and answering through the call's reply. A check stores what it found as a resource
 * and gives the page its id; the other commands use that id to reach the same object. Installing
 * needs the verified bytes that a successful download leaves there, so the download must come
 * first.
 */
#include "host/update/updater_plugin.hpp"

#include <mutex>
#include <optional>

#include "core/call_args.hpp"
#include "core/reply_json.hpp"
#include "host/update/install.hpp"
#include "host/update/minisign.hpp"
#include "host/update/system_platform.hpp"
#include "webhost/app.hpp"
#include "webhost/resources.hpp"

namespace pollux::update {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A found update a page holds by resource id, with its download once verified.
struct PendingUpdate {
  FoundUpdate found;
  // Guards `verified`, which separate calls with the same resource id may touch at the same time.
  std::mutex mutex;
  std::optional<Bytes> verified;
};

// The found update as pages see it, or null.
webhost::Result<nlohmann::ordered_json> check(webhost::App& app) {
  // No identifying headers are given here, and a failure of current_process is reported by the
  // builder.
  auto client = build_updater_with_headers(app.config(), {}, current_process());
  if (!client) return webhost::fail(client.error());
  CurlHttpClient http(updater_user_agent(app.config().identity.version));
  auto found = check_for_update(*client, http);
  if (!found) return webhost::fail(found.error());
  if (!*found) return nlohmann::ordered_json(nullptr);
  auto pending = std::make_shared<PendingUpdate>();
  // `found` is filled in before add makes the object reachable by id.
  pending->found = std::move(**found);
  nlohmann::ordered_json checked;
  checked["rid"] = app.state<webhost::Resources>().add(pending);
  checked["currentVersion"] = pending->found.current_version;
  checked["version"] = pending->found.version;
  return checked;
}

webhost::Result<std::shared_ptr<PendingUpdate>> pending_of(webhost::App& app, const core::CallArgs& args) {
  auto rid = args.optional_u64("rid");
  if (!rid) return webhost::fail(rid.error());
  // A missing rid and one that finds no pending update end in the same error.
  auto pending = rid.value() ? app.state<webhost::Resources>().get<PendingUpdate>(*rid.value()) : nullptr;
  if (!pending) return webhost::fail("invalid argument `rid` for command " + std::string(args.command()) +
                                     ": no update with that resource id");
  return pending;
}

// Nothing is kept before its signature has been verified.
webhost::Result<void> download(webhost::App& app, PendingUpdate& pending) {
  CurlHttpClient http(updater_user_agent(app.config().identity.version));
  auto bytes = download_update(pending.found, http, [](const std::string&, const std::string&) {});
  if (!bytes) return webhost::fail(bytes.error());
  if (auto ok = verify_minisign(*bytes, pending.found.public_key, pending.found.signature); !ok) return ok;
  // The lock covers only the storing, not the transfer. A failed download returns before this and
  // leaves the bytes of an earlier one in place.
  std::lock_guard lock(pending.mutex);
  pending.verified = std::move(*bytes);
  return {};
}

webhost::Result<void> install(webhost::App& app, PendingUpdate& pending) {
  // Held for the whole installation, so a download that finishes meanwhile cannot replace the
  // bytes being installed.
  std::lock_guard lock(pending.mutex);
  if (!pending.verified) return webhost::fail(std::string("the update has not been downloaded"));
  auto platform = system_install_platform(app);
  if (auto installed = install_verified(pending.found, *pending.verified, platform); !installed) return installed;
  platform.exit(0);
  return {};
}

void answer(webhost::Reply& reply, const webhost::Result<void>& done) {
  if (done) core::resolve_null(reply);
  else core::reject(reply, done.error());
}

class UpdaterPlugin : public webhost::Plugin {
 public:
  std::string name() const override { return "updater"; }

  bool handle(webhost::App& app, const std::string& command, webhost::Invocation& call) override {
    if (command != "check" && command != "download" && command != "install" && command != "download_and_install")
      return false;
    // Network and disk work never holds the main loop.
    app.spawn_task([&app, command, reply = call.reply, name = call.command, payload = call.payload] {
      // The reply, name and payload are captured by value because the task may run after handle
      // has returned; `app` is held by reference and must outlive the task.
      core::CallArgs args(name, payload);
      if (command == "check") {
        auto checked = check(app);
        if (checked) core::resolve(*reply, *checked);
        else core::reject(*reply, checked.error());
        return;
      }
      auto pending = pending_of(app, args);
      if (!pending) return core::reject(*reply, pending.error());
      webhost::Result<void> done;
      if (command != "install") done = download(app, **pending);
      // "download_and_install" runs both steps, and a failed download skips the installation. For
      // "install" alone, `done` still holds its initial success.
      if (done && command != "download") done = install(app, **pending);
      answer(*reply, done);
    });
    return true;
  }
};

}  // namespace

std::unique_ptr<webhost::Plugin> make_updater_plugin() { return std::make_unique<UpdaterPlugin>(); }

}  // namespace pollux::update
