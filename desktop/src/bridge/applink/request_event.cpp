/*
 * Checks a page's request and turns accepted fields into the event object and its JSON form. The
 * two entry points don't call each other: the size limits are applied in validate_app_link_request
 * only, while new_app_link_request_event just refuses blank ids.
 */
#include "bridge/applink/request_event.hpp"

#include "core/white_space/white_space.hpp"

namespace pollux::applink {

nlohmann::ordered_json AppLinkRequestEvent::to_json() const {
  nlohmann::ordered_json event;
  // An ordered_json keeps insertion order, so the order of these assignments is the key order of
  // the output.
  event["request_id"] = request_id;
  event["app_id"] = app_id;
  event["action"] = action;
  event["payload"] = nlohmann::ordered_json(payload);
  return event;
}

webhost::Result<void, AppLinkError> validate_app_link_request(const std::string& request_id, const std::string& action,
                                                              const nlohmann::json& payload) {
  if (is_blank(request_id) || is_blank(action)) {
    return webhost::Err{app_link_error("APP_LINK_INVALID_REQUEST", "AppLink request_id 和 action 不能为空")};
  }
  const auto too_large = app_link_error("APP_LINK_REQUEST_TOO_LARGE", "AppLink 请求字段超过大小限制");
  // size() counts bytes, so one Chinese character in UTF-8 uses 3 of the 32 for an action. A field
  // exactly at its limit passes.
  if (request_id.size() > kMaxRequestIdBytes || action.size() > kMaxActionBytes) return webhost::Err{too_large};
  std::size_t payload_bytes = 0;
  try {
    // The limit applies to the compact serialised text, so {"a":1} counts as 7 bytes. dump()
    // throws on a string that is not valid UTF-8, which is reported as an invalid request and not
    // as an oversized one.
    payload_bytes = payload.dump().size();
  } catch (const nlohmann::json::exception&) {
    return webhost::Err{app_link_error("APP_LINK_INVALID_REQUEST", "AppLink payload 无法序列化")};
  }
  if (payload_bytes > kMaxPayloadBytes) return webhost::Err{too_large};
  return {};
}

webhost::Result<AppLinkRequestEvent> new_app_link_request_event(const std::string& app_id,
                                                               const std::string& correlation_id,
                                                               const std::string& action,
                                                               const nlohmann::json& payload) {
  if (is_blank(app_id)) return webhost::fail("AppLink app_id 不能为空");
  if (is_blank(correlation_id)) return webhost::fail("AppLink correlation_id 不能为空");
  return AppLinkRequestEvent{correlation_id, app_id, action, payload};
}

}  // namespace pollux::applink
