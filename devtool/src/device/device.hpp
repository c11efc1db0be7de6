#pragma once
// Authenticated requests to the logged-in device, and the forms of its URLs and replies.
#include <optional>
#include <string>
#include <string_view>

#include "config/config.hpp"
#include "core/result.hpp"
#include "net/http.hpp"

namespace qm::device {

// Trimmed, trailing "/" removed, "http://" put in front when there is no scheme.
std::string baseURL(std::string_view raw);

// A reply re-indented as JSON with sorted keys; bytes that are not one JSON value come back unchanged.
std::string pretty(std::string_view body);

// The request with the session headers: Authorization, X-MC-Token when set,
// Content-Type when there is a body.
net::Request authedRequest(const std::string& method, const std::string& path, const std::optional<std::string>& body,
                           const config::Config& cfg);

// The reply body for a status below 300; otherwise "HTTP %d: %s" with the trimmed body.
Result<std::string> doAuthed(net::Client& http, const std::string& method, const std::string& path,
                             const std::optional<std::string>& body, const config::Config& cfg);
// GET; every failure comes back as the full message ("请求失败: …" or "HTTP %d: %s").
Result<std::string> getAuthed(net::Client& http, const std::string& path, const config::Config& cfg);

inline constexpr std::string_view kRelayMarker = "/api/relay/";
inline constexpr std::string_view kNotLoggedIn = "未登录,请先 qm login";

}  // namespace qm::device
