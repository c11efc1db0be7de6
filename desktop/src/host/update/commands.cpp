/*
 * Runs the two update commands: both build an updater client from the configuration and the
 * caller's arguments, then use a curl client that carries the application's version in its user
 * agent. A check returns its result directly, while an install answers through the reply object
 * and may leave it unanswered.
 */
#include "host/update/commands.hpp"

#include "core/reply_json.hpp"
#include "host/update/install.hpp"
#include "host/update/system_platform.hpp"

namespace pollux::update {

webhost::Result<std::optional<std::string>> check_update_with(const webhost::AppConfig& config,
                                                              const UpdateArguments& arguments,
                                                              const webhost::Result<ProcessInfo>& process,
                                                              HttpClient& http) {
  // The process lookup is passed on as a whole Result, so a failed lookup is not handled here but
  // left to the builder.
  auto client = build_updater_with_headers(config, arguments, process);
  if (!client) return webhost::fail(client.error());
  auto found = check_for_update(*client, http);
  if (!found) return webhost::fail(found.error());
  // found is a Result around an optional: the test above catches a failed check, this one a
  // successful check that offers nothing. An offered 1.4.0 comes back as "1.4.0".
  if (!*found) return std::optional<std::string>{};
  return std::optional<std::string>{(*found)->version};
}

webhost::Result<std::optional<std::string>> check_update(std::optional<std::string> install_id,
                                                         std::optional<std::string> account_id,
                                                         std::optional<std::string> channel, webhost::App& app) {
  const UpdateArguments arguments{std::move(install_id), std::move(account_id), std::move(channel)};
  CurlHttpClient http(updater_user_agent(app.config().identity.version));
  return check_update_with(app.config(), arguments, current_process(), http);
}

core::Deferred install_update(std::optional<std::string> install_id, std::optional<std::string> account_id,
                              std::optional<std::string> channel, webhost::App& app,
                              std::shared_ptr<webhost::Reply> reply) {
  const UpdateArguments arguments{std::move(install_id), std::move(account_id), std::move(channel)};
  // The client is built before any network object, so an error here is rejected without a request
  // being made.
  auto client = build_updater_with_headers(app.config(), arguments, current_process());
  if (!client) {
    core::reject(*reply, client.error());
    return {};
  }
  CurlHttpClient http(updater_user_agent(app.config().identity.version));
  // app is held by reference, which suffices because emit is used during the call below.
  const auto emit = [&app](const std::string& event, const std::string& payload) { app.emit(event, payload); };
  const auto outcome = run_install_update(*client, http, emit, system_install_platform(app));
  if (!outcome) {
    core::reject(*reply, outcome.error());
  } else if (*outcome == InstallOutcome::NoUpdate) {
    core::resolve(*reply, false);
  }
  // Each path returns the same empty Deferred, because the caller's answer travels through reply
  // alone.
  return {};
}

}  // namespace pollux::update
