#pragma once
// Host parsing of the URL parser: IPv4 number forms, IPv6, IDNA domains and opaque hosts.
#include <string>
#include <string_view>

#include "core/url/url.hpp"
#include "webhost/result.hpp"

namespace pollux::url::detail {

struct ParsedHost {
  HostKind kind = HostKind::None;
  std::string serialized;
};

// Host of a special scheme: "[...]" is IPv6, a domain that ends in a number is IPv4,
// anything else goes through UTS 46 and the forbidden-code-point check.
webhost::Result<ParsedHost> parse_special_host(std::string_view input);
// Host of any other scheme: only forbidden code points are refused, the rest is kept encoded.
webhost::Result<ParsedHost> parse_opaque_host(std::string_view input);

}  // namespace pollux::url::detail
