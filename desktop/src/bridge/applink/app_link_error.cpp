/*
 * Builds the errors that AppLink commands reject with, pairing each kind with a fixed status and
 * type: 400 for general failures, 202 while a request is pending, 410 once it has expired.
 */
#include "bridge/applink/app_link_error.hpp"

namespace pollux::applink {

nlohmann::json AppLinkError::to_json() const {
  nlohmann::json object = {{"code", code}, {"message", message}, {"status", status}, {"type", type}};
  // Without an id the key is left out altogether, not set to null.
  if (correlation_id) object["correlation_id"] = *correlation_id;
  return object;
}

AppLinkError app_link_error(std::string code, std::string message) {
  return {std::move(code), std::move(message), std::nullopt, 400, "app_link_broker_error"};
}

AppLinkError app_link_pending_error(std::string correlation_id) {
  return {"APP_LINK_PENDING", "AppLink 请求仍在处理中", std::move(correlation_id), 202,
          "app_link_broker_pending"};
}

AppLinkError app_link_expired_error(std::string correlation_id) {
  return {"APP_LINK_EXPIRED", "AppLink 请求已过期", std::move(correlation_id), 410,
          "app_link_broker_expired"};
}

}  // namespace pollux::applink
