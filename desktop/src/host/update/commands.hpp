#pragma once
// The commands check_update and install_update.
#include <memory>
#include <optional>
#include <string>

#include "core/command.hpp"
#include "host/update/http_client.hpp"
#include "host/update/updater.hpp"
#include "webhost/app.hpp"
#include "webhost/invocation.hpp"
#include "webhost/result.hpp"

namespace pollux::update {

// The offered newer version, or none.
webhost::Result<std::optional<std::string>> check_update(std::optional<std::string> install_id,
                                                         std::optional<std::string> account_id,
                                                         std::optional<std::string> channel, webhost::App& app);

// Answers false when no newer build is offered, or the error text; once the new build has been
// started the call is never answered, because the application ends.
core::Deferred install_update(std::optional<std::string> install_id, std::optional<std::string> account_id,
                              std::optional<std::string> channel, webhost::App& app,
                              std::shared_ptr<webhost::Reply> reply);

// check_update over a given HTTP client and process (tests hand in their own).
webhost::Result<std::optional<std::string>> check_update_with(const webhost::AppConfig& config,
                                                              const UpdateArguments& arguments,
                                                              const webhost::Result<ProcessInfo>& process,
                                                              HttpClient& http);

}  // namespace pollux::update
