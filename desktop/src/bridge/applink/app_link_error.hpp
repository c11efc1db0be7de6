#pragma once
// The error object every AppLink command rejects with.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pollux::applink {

struct AppLinkError {
  std::string code;
  std::string message;
  std::optional<std::string> correlation_id;  // only for the pending and expired answers
  int status = 400;
  std::string type;

  // Keys sorted: code, correlation_id, message, status, type.
  nlohmann::json to_json() const;
};

AppLinkError app_link_error(std::string code, std::string message);
AppLinkError app_link_pending_error(std::string correlation_id);
AppLinkError app_link_expired_error(std::string correlation_id);

}  // namespace pollux::applink
