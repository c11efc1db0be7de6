#pragma once
// The device base that the ops-support proxy may forward to: "http://" + a private IPv4
// address + ":8080", with at most one trailing "/".
#include <optional>
#include <string>
#include <string_view>

#include "core/url/url.hpp"

namespace pollux::ops_proxy {

// The parsed URL, or nothing for any other text; never says why.
std::optional<url::Url> validate_device_base(std::string_view text);

// The parsed URL's serialization without trailing "/": "http://A:8080".
std::string canonical_device_base(const url::Url& base);

}  // namespace pollux::ops_proxy
