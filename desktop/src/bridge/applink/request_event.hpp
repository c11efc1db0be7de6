#pragma once
// The checks on a page's request and the event that tells the main window about it.
#include <string>

#include <nlohmann/json.hpp>

#include "bridge/applink/app_link_error.hpp"
#include "webhost/result.hpp"

namespace pollux::applink {

inline constexpr const char* kAppLinkRequestEvent = "app-link://request";
inline constexpr std::size_t kMaxRequestIdBytes = 128;
inline constexpr std::size_t kMaxActionBytes = 32;
inline constexpr std::size_t kMaxPayloadBytes = 262144;

struct AppLinkRequestEvent {
  std::string request_id;  // the correlation id, never the page's own request id
  std::string app_id;
  std::string action;
  nlohmann::json payload;

  // request_id, app_id, action, payload in this order; the payload's objects keep sorted keys.
  nlohmann::ordered_json to_json() const;
};

webhost::Result<void, AppLinkError> validate_app_link_request(const std::string& request_id, const std::string& action,
                                                              const nlohmann::json& payload);

webhost::Result<AppLinkRequestEvent> new_app_link_request_event(const std::string& app_id,
                                                               const std::string& correlation_id,
                                                               const std::string& action,
                                                               const nlohmann::json& payload);

}  // namespace pollux::applink
