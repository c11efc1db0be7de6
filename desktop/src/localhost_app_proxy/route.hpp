#pragma once
// Which requests the ops-support proxy forwards: the proxy's own host and token, and a path
// that stays inside the ops-support centre's folder.
#include <optional>
#include <string>
#include <string_view>

namespace pollux::ops_proxy {

inline constexpr std::string_view kOpsSupportFolder = "/app/ops-support-center/";

struct OpsSupportRoute {
  std::string path;                  // from kOpsSupportFolder on, exactly as received
  std::optional<std::string> query;  // as received; empty for a target ending in "?"
};

// `target` is the request target; `first_host` the value of the first Host header, if any.
std::optional<OpsSupportRoute> match_ops_support_route(std::string_view target,
                                                       std::optional<std::string_view> first_host,
                                                       std::string_view host, std::string_view token);

// True when a "/"-separated segment of `path` is exactly "." or "..".
bool has_dot_segment(std::string_view path);

}  // namespace pollux::ops_proxy
